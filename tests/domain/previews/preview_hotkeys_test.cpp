/*
 * Follows a preview hotkey from its text to the client it picks: a text is parsed into a modifier
 * mask and a key code or into an error message, the settings become an ordered list of wanted
 * hotkeys with their targets, and a Next or Previous step chooses a window from the client list.
 * The wanted list carries texts as stored, so an empty one keeps its entry and only
 * parse_hotkey_text refuses it.
 */
#include "domain/previews/preview_hotkeys.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(PreviewHotkeys, CombinationsReadWhateverTheCaseAndSpaces) {
  struct Case {
    const char* text;
    uint32_t modifiers;
    uint32_t key;
  };
  // Alt is 1, Ctrl 2 and Shift 4, so Ctrl+Shift gives 6. F keys count from 0x70 for F1, which
  // makes F5 0x74. Of several keys the last one stays ("A+B" reads as B), and a repeated modifier
  // counts once.
  const Case cases[] = {
      {"Ctrl+Alt+F5", 0x3, 0x74}, {" ctrl + SHIFT + 1 ", 0x6, 0x31}, {"Alt+f", 0x1, 0x46},
      {"Control+F05", 0x2, 0x74}, {"F24", 0, 0x87},                   {"A+B", 0, 0x42},
      {"Ctrl+ctrl+z", 0x2, 0x5A}, {"9+Shift", 0x4, 0x39},             {"F1", 0, 0x70},
  };
  for (const Case& c : cases) {
    auto read = parse_hotkey_text(c.text);
    // The streamed read.error() is evaluated only if the assertion fails, so it isn't asked of a
    // result that holds a value.
    ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error();
    EXPECT_EQ(*read, (HotkeyCombination{c.modifiers, c.key})) << c.text;
  }
}

TEST(PreviewHotkeys, TextsThatDontReadSayWhy) {
  struct Case {
    const char* text;
    const char* error;
  };
  // An empty part between or after plus signs is an unknown key, hence the messages that end in a
  // bare colon. The whole text is quoted with its quotes and backslashes escaped; the offending
  // part follows trimmed but unescaped.
  const Case cases[] = {
      {"Ctrl+Alt", R"(No key in "Ctrl+Alt")"},
      {"", R"(Unknown key in "": )"},
      {"Ctrl+Win+A", R"(Unknown key in "Ctrl+Win+A": Win)"},
      {"F25", R"(Unknown key in "F25": F25)"},
      {"F0", R"(Unknown key in "F0": F0)"},
      {"Ctrl+Esc", R"(Unknown key in "Ctrl+Esc": Esc)"},
      {"Ctrl++A", R"(Unknown key in "Ctrl++A": )"},
      {"Ctrl+", R"(Unknown key in "Ctrl+": )"},
      {"Ctrl+ F-1 ", R"(Unknown key in "Ctrl+ F-1 ": F-1)"},
      {"Say \"hi\"\\", R"(Unknown key in "Say \"hi\"\\": Say "hi"\)"},
  };
  for (const Case& c : cases) {
    auto read = parse_hotkey_text(c.text);
    ASSERT_FALSE(read.has_value()) << c.text;
    EXPECT_EQ(read.error(), c.error) << c.text;
  }
}

TEST(PreviewHotkeys, TheSettingsAskForNextPreviousThenEachClientInKeyOrder) {
  PreviewSettings settings;
  settings.prev_key = "";
  settings.keys = {{"Bravo", "Ctrl+2"}, {"Alpha", "Ctrl+1"}};
  std::vector<WantedHotkey> wanted = wanted_preview_hotkeys(settings);
  ASSERT_EQ(wanted.size(), 4u);
  EXPECT_EQ(wanted[0].text, "Ctrl+Alt+F5");
  EXPECT_EQ(wanted[0].target.kind, HotkeyTarget::Kind::Next);
  EXPECT_EQ(wanted[1].text, "");
  EXPECT_EQ(wanted[1].target.kind, HotkeyTarget::Kind::Previous);
  // Alpha comes first although Bravo was given first: clients follow the order of their names.
  EXPECT_EQ(wanted[2].target, (HotkeyTarget{HotkeyTarget::Kind::Client, "Alpha"}));
  EXPECT_EQ(wanted[3].target, (HotkeyTarget{HotkeyTarget::Kind::Client, "Bravo"}));
}

TEST(PreviewHotkeys, CyclingWrapsOverTheNamedClients) {
  using Kind = HotkeyTarget::Kind;
  // A, character select, B, C in client order.
  const std::vector<CycleClient> clients = {{1, true}, {9, false}, {2, true}, {3, true}};
  struct Case {
    std::optional<uint64_t> last;
    Kind step;
    uint64_t want;
  };
  // Window 9 has no name and 77 isn't in the list, so both count like no last window: Next starts
  // at the first named client, Previous at the last. Going on from the place of 9 would give 2
  // instead of 1.
  const Case cases[] = {
      {2, Kind::Next, 3},         {3, Kind::Next, 1},     {1, Kind::Previous, 3}, {std::nullopt, Kind::Next, 1},
      {std::nullopt, Kind::Previous, 3}, {9, Kind::Next, 1}, {77, Kind::Previous, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cycle_preview_target(clients, c.last, c.step), c.want) << c.last.value_or(0);
  }
  EXPECT_EQ(cycle_preview_target({{9, false}}, std::nullopt, Kind::Next), std::nullopt);
  EXPECT_EQ(cycle_preview_target({}, 1, Kind::Previous), std::nullopt);
}

}  // namespace
}  // namespace brelvix::domain
