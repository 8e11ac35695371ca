// Game clients on a virtual display: which windows are listed and how, and bringing a
// pilot's client to the front with its one log record.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <regex>

#include "app/previews/client_windows.hpp"
#include "app/previews/focus_switch.hpp"
#include "core/config.hpp"
#include "core/pilots/log_capture.hpp"
#include "core/settings.hpp"
#include "fixture_client.hpp"
#include "support/temp_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

// Asks for a new list on each call, so that eventually can poll it for a change. The name is the
// title's part after "EVE - ", and empty for a client titled just "EVE".
std::optional<domain::ClientWindow> listed(const std::string& name) {
  for (const auto& client : app::list_client_windows()) {
    if (client.name == name) return client;
  }
  return std::nullopt;
}

std::vector<std::string> switch_records() {
  std::vector<std::string> records;
  for (const auto& line : LogCapture::instance().lines()) {
    if (line.find("previews: switch took") != std::string::npos) records.push_back(line);
  }
  return records;
}

class PreviewClientsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    ASSERT_TRUE(eventually([&] { return x11_.has_window_manager(); }, seconds(10))) << "no window manager";
    // home_ is a member and so is already built here; the reload has to come after it.
    core::config_reload();
  }

  TempHome home_;
  X11Probe x11_;
};

TEST_F(PreviewClientsTest, ClientsAreKnownByTitleAndProgram) {
  FixtureClient jane({.title = "EVE - Jane Doe"});
  // The file name is that of the Wine loader, so the game can be recognised here just by the
  // exefile.exe path in the first argument.
  FixtureClient wine({.title = "EVE - Wine Pilot", .file_name = "wine64-preloader",
                      .first_argument = "C:\\EVE\\bin\\exefile.exe"});
  // Has a game title but another program's name, so the title alone must not get it listed.
  FixtureClient other({.title = "EVE - Other Program", .file_name = "notepad.exe"});
  // A client with no pilot yet. It is found under the empty name until the title command below
  // gives it one.
  FixtureClient select({.title = "EVE"});
  ASSERT_NE(jane.window(), 0u);
  ASSERT_TRUE(eventually([&] { return listed("Jane Doe") && listed("Wine Pilot") && listed(""); }, seconds(5)));
  EXPECT_EQ(listed("Jane Doe")->window, jane.window());
  EXPECT_EQ(listed("Jane Doe")->process_id, jane.pid());
  EXPECT_FALSE(listed("Jane Doe")->minimised);
  EXPECT_FALSE(listed("Other Program"));

  jane.send("minimise");
  // Each call to listed makes a new list, so the first one guards against reading an empty result
  // while the window changes state.
  EXPECT_TRUE(eventually([&] { return listed("Jane Doe") && listed("Jane Doe")->minimised; }, seconds(5)));
  // A withdrawn window leaves the list, unlike a minimised one, which stays in it with its flag
  // set.
  wine.send("withdraw");
  EXPECT_TRUE(eventually([&] { return !listed("Wine Pilot"); }, seconds(5)));
  select.send("title EVE - Sam");
  EXPECT_TRUE(eventually([&] { return listed("Sam").has_value(); }, seconds(5))) << "a login changes the title";
}

TEST_F(PreviewClientsTest, APilotsClientComesToTheFrontOnce) {
  FixtureClient jane({.title = "EVE - Jane Doe"});
  FixtureClient bob({.title = "EVE - Bob"});
  ASSERT_NE(jane.window(), 0u);
  ASSERT_NE(bob.window(), 0u);
  ASSERT_TRUE(eventually([&] { return listed("Jane Doe") && listed("Bob"); }, seconds(5)));
  // Bob goes in front first so that the later switch to Jane is a real change. The log is cleared
  // after it, so this switch isn't counted below.
  ASSERT_TRUE(app::focus_pilot_client("Bob"));
  LogCapture::instance().clear();

  ASSERT_TRUE(core::pref_put("previews", nlohmann::json::parse(R"({"v": 3, "focus_on_open": false})")));
  // With the setting off, this call must leave Bob in front and write no switch record.
  app::focus_client_after_open("Jane Doe");
  EXPECT_EQ(x11_.active_window(), bob.window()) << "focus_on_open is off";
  EXPECT_TRUE(switch_records().empty());

  // Spaces around the name and a different letter case must still find the pilot.
  EXPECT_TRUE(app::focus_pilot_client("  jane doe "));
  EXPECT_EQ(x11_.active_window(), jane.window());
  auto records = switch_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(std::regex_match(records[0], std::regex(R"(brelvix::previews: previews: switch took \d+ ms \(direct\))")))
      << records[0];

  // Succeeds without a switch. The count of 1 further down proves that neither this call nor the
  // two failed ones for Bob added a record.
  EXPECT_TRUE(app::focus_pilot_client("Jane Doe")) << "already in front";
  // The id is kept to ask for a window that no longer exists, which must be answered with false.
  Window gone = bob.window();
  bob.quit();
  EXPECT_TRUE(eventually([&] { return !listed("Bob"); }, seconds(5)));
  EXPECT_FALSE(app::focus_client_window(gone));
  EXPECT_FALSE(app::focus_pilot_client("Bob"));
  EXPECT_EQ(switch_records().size(), 1u);

  jane.send("minimise");
  // Without this wait the focus call could come before the window manager has minimised the
  // window, and restoring would go untested.
  ASSERT_TRUE(eventually([&] { return x11_.is_minimised(jane.window()); }, seconds(5)));
  EXPECT_TRUE(app::focus_pilot_client("Jane Doe")) << "a minimised client is restored first";
  EXPECT_FALSE(x11_.is_minimised(jane.window()));
}

}  // namespace
}  // namespace brelvix::testing
