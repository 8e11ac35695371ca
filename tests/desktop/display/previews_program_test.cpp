// The desktop program's previews on a virtual display with two stand-in game clients: one
// strip with a live picture of each, the active client marked, a click switching clients, a
// drag remembered, and separate windows in the free layout.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "brelvix_process.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "fixture_client.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

constexpr uint32_t RED = 0xff0000, BLUE = 0x0000ff, MAGENTA = 0xff3df2, FRAME = 0x23344a, DARK = 0x0a1018;


class PreviewsProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    ASSERT_TRUE(eventually([&] { return x11_.has_window_manager(); }, seconds(10))) << "no window manager";
    core::config_reload();
  }
  void store(const char* settings) { ASSERT_TRUE(core::pref_put("previews", nlohmann::json::parse(settings))); }

  Window wait_for(std::string_view title) {
    std::optional<Window> window;
    EXPECT_TRUE(eventually([&] { return (window = x11_.find_window_titled(title)).has_value(); }, seconds(10)))
        << "no window titled " << title;
    return window.value_or(0);
  }

  TempHome home_;
  uint16_t port_ = free_loopback_port();
  std::string port_text_ = std::to_string(port_);
  ScopedEnv port_env_{"BRELVIX_PORT", port_text_.c_str()};
  X11Probe x11_;
};

// Down the strip in client order: Bob's 800 by 600 client makes a 300 by 245 cell at the
// top, Jane's 960 by 540 a 300 by 189 cell 2 px below it.
constexpr int JANE_TOP = 247;

TEST_F(PreviewsProgramTest, OneStripShowsEachClientAndSwitchesOnAClick) {
  store(R"({"v": 3, "active_colour": "magenta"})");
  FixtureClient jane({.title = "EVE - Jane Doe", .colour = "#ff0000", .size = "960x540"});
  FixtureClient bob({.title = "EVE - Bob", .colour = "#0000ff", .size = "800x600"});
  ASSERT_NE(jane.window(), 0u);
  ASSERT_NE(bob.window(), 0u);
  BrelvixProcess brelvix;
  Window strip = wait_for("EVE client previews");
  ASSERT_NE(strip, 0u);
  ASSERT_NE(wait_for("Brelvix"), 0u);
  ASSERT_TRUE(activate_window(jane.window()));

  std::optional<WindowPicture> seen;
  auto looks_right = [&] {
    seen = window_picture(strip);
    if (!seen || seen->width != 300 || seen->height != 436) return false;
    // Jane in front: her bar and a 3 px frame in the active colour around her red picture.
    bool jane_marked = seen->at(295, JANE_TOP + 10) == MAGENTA && seen->at(2, JANE_TOP + 100) == MAGENTA &&
                       seen->at(150, JANE_TOP + 186) == MAGENTA && seen->at(3, JANE_TOP + 100) != MAGENTA &&
                       seen->at(150, JANE_TOP + 100) == RED;
    // Bob behind: a 1 px frame, a dark bar and his blue picture.
    bool bob_plain = seen->at(0, 100) == FRAME && seen->at(1, 100) == DARK && seen->at(295, 10) == DARK &&
                     seen->at(150, 120) == BLUE;
    return jane_marked && bob_plain;
  };
  EXPECT_TRUE(eventually(looks_right, seconds(10)));
  save_window_png(strip, std::filesystem::current_path() / "previews-strip.png");
  EXPECT_FALSE(x11_.find_window_titled("Preview: Jane Doe"));

  bob.send("minimise");
  auto bob_picture_gone = [&] {
    auto picture = window_picture(strip);
    if (!picture || picture->height < 245) return false;
    for (int y = 21; y < 242; y += 3) {
      for (int x = 3; x < 297; x += 3) {
        if (picture->at(x, y) == BLUE) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(eventually(bob_picture_gone, seconds(5)));

  ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(strip) + " 150 120 click 1"));
  EXPECT_TRUE(eventually([&] { return x11_.active_window() == bob.window(); }, seconds(5)));
  EXPECT_FALSE(x11_.is_minimised(bob.window()));
  EXPECT_TRUE(eventually([&] {
    auto picture = window_picture(strip);
    return picture && picture->height == 436 && picture->at(150, 120) == BLUE;
  }, seconds(5))) << "the restored client's picture is back";

  ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(strip) + " 150 10 mousedown 1 sleep 0.3 "
                      "mousemove_relative 20 20 sleep 0.5 mousemove_relative -- -400 200 sleep 0.5 mouseup 1"));
  nlohmann::json stored;
  EXPECT_TRUE(eventually([&] { return (stored = core::pref_get("previews"))["strip_pos"].is_array(); }, seconds(5)))
      << stored.dump();
  if (stored["strip_pos"].is_array()) {
    auto [x, y] = x11_.position_of(strip);
    EXPECT_NEAR(stored["strip_pos"][0].get<int>(), x, 2) << stored.dump();
    EXPECT_NEAR(stored["strip_pos"][1].get<int>(), y, 2) << stored.dump();
    EXPECT_LT(x, 1612 - 300);
  }

  // The menu's sixth row, below Bob's three items and the separator, separates the strip.
  ASSERT_TRUE(xdotool("mousemove --window " + std::to_string(strip) + " 150 10 click 3 sleep 0.5 "
                      "mousemove_relative 20 110 click 1"));
  EXPECT_NE(wait_for("Preview: Bob"), 0u);
  EXPECT_EQ(core::pref_get("previews").value("layout", ""), "free");
}

TEST_F(PreviewsProgramTest, TheFreeLayoutGivesEachClientAWindow) {
  store(R"({"v": 3, "layout": "free"})");
  FixtureClient jane({.title = "EVE - Jane Doe"});
  FixtureClient bob({.title = "EVE - Bob"});
  ASSERT_NE(bob.window(), 0u);
  BrelvixProcess brelvix;
  EXPECT_NE(wait_for("Preview: Jane Doe"), 0u);
  EXPECT_NE(wait_for("Preview: Bob"), 0u);
  EXPECT_FALSE(x11_.find_window_titled("EVE client previews"));
}

}  // namespace
}  // namespace brelvix::testing
