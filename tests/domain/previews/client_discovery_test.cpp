// Which titles and programs make a game client, pilot names by title and ASCII case, and the
// monitors' order.
#include <gtest/gtest.h>

#include "domain/previews/client_discovery.hpp"

namespace brelvix::domain {
namespace {

struct TitleCase {
  const char* title;
  // nullopt says the title belongs to no client, while an empty string says it is a client without
  // a pilot name, as for "EVE" alone.
  std::optional<std::string> name;
};
// The start "EVE - " must match exactly: a missing space or lower case gives nullopt, and so does
// "EVE " with its trailing space. The rest is trimmed, the wide space U+3000 included, so a title
// with nothing but spaces after the dash gives an empty name.
const TitleCase kTitles[] = {
    {"EVE", ""},
    {"EVE - Jane Doe", "Jane Doe"},
    {"EVE -   Jane Doe \u3000", "Jane Doe"},
    {"EVE - ", ""},
    {"EVE -    ", ""},
    {"EVE-Jane", std::nullopt},
    {"eve - Jane", std::nullopt},
    {"EVE ", std::nullopt},
    {"", std::nullopt},
    {"EVE Launcher", std::nullopt},
};

TEST(ClientDiscovery, ThePilotNameComesFromTheTitle) {
  for (const auto& c : kTitles) EXPECT_EQ(client_name_from_title(c.title), c.name) << c.title;
}

TEST(ClientDiscovery, OverlongTitlesCountAsEmpty) {
  std::string prefix = "EVE - ";
  std::string fits = prefix + std::string(250, 'a');  // 256 units
  EXPECT_EQ(limited_client_title(fits), fits);
  // One unit over the limit gives an empty title, not a shortened one, and by the table above an
  // empty title is no client's.
  EXPECT_EQ(limited_client_title(fits + "a"), "");
  // A character beyond the basic plane takes two units.
  std::string astral = prefix + std::string(248, 'a') + "\U0001F600";
  // 6 + 248 + 2 makes 256 UTF-16 units, though the same text has 258 bytes in UTF-8; counting
  // bytes would refuse it.
  EXPECT_EQ(limited_client_title(astral), astral);
  EXPECT_EQ(limited_client_title(astral + "a"), "");
}

TEST(ClientDiscovery, TheGameProgramIsKnownByItsFileName) {
  EXPECT_TRUE(is_client_image_name("exefile.exe"));
  EXPECT_TRUE(is_client_image_name("ExeFile.EXE"));
  EXPECT_FALSE(is_client_image_name("exefile.exe.bak"));
  EXPECT_FALSE(is_client_image_name("exefile"));
}

TEST(ClientDiscovery, PilotNamesMatchWithOnlyAsciiCaseFolded) {
  std::vector<ClientWindow> clients{{"", 1, 10, false}, {"Jane Doé", 2, 20, false}, {"Jane Doe", 3, 30, true}};
  EXPECT_EQ(find_client_by_pilot_name(clients, "jane doe")->window, 3u);
  EXPECT_EQ(find_client_by_pilot_name(clients, "jane doé")->window, 2u);
  // Folding gives "jane doÉ", whose É stays different from é.
  EXPECT_FALSE(find_client_by_pilot_name(clients, "JANE DOÉ"));
  EXPECT_FALSE(find_client_by_pilot_name(clients, "Bob"));
}

TEST(ClientDiscovery, MonitorsAreNumberedByTheirLeftThenTopEdge) {
  std::vector<DisplayMonitor> reported{
      {0, 10, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
      {0, 11, {-1920, 0, 0, 1080}, {-1920, 0, 0, 1080}, false},
      {0, 12, {1920, 500, 3840, 1580}, {1920, 500, 3840, 1580}, false},
      {0, 13, {1920, -580, 3840, 500}, {1920, -580, 3840, 500}, false},
  };
  auto numbered = number_monitors(reported);
  std::vector<uint64_t> handles, numbers;
  for (const auto& m : numbered) {
    handles.push_back(m.monitor);
    numbers.push_back(m.number);
  }
  // Left edges sort as -1920, 0, 1920, 1920; the tie goes to the smaller top, so 13 at -580 comes
  // before 12 at 500.
  EXPECT_EQ(handles, (std::vector<uint64_t>{11, 10, 13, 12}));
  EXPECT_EQ(numbers, (std::vector<uint64_t>{1, 2, 3, 4}));

  // The rectangle covers 100 x 200 px of monitor 11 and 300 x 200 px of monitor 10.
  EXPECT_EQ(monitor_of_rect(numbered, {-100, 0, 300, 200})->monitor, 10u) << "the largest overlap";
  EXPECT_FALSE(monitor_of_rect(numbered, {5000, 0, 5300, 200}));
  // monitor_of_rect finds nothing here; this lookup falls back on the primary monitor, also when
  // there is no rectangle at all.
  EXPECT_EQ(monitor_of_window_rect(numbered, base::ScreenRect{5000, 0, 5300, 200})->monitor, 10u) << "the primary";
  EXPECT_EQ(monitor_of_window_rect(numbered, std::nullopt)->monitor, 10u);
}

}  // namespace
}  // namespace brelvix::domain
