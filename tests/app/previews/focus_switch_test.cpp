// Bringing a window to the front: the strategies tried in turn and the record each switch
// leaves, over a window system in memory that gives way to a chosen strategy.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/previews/focus_switch.hpp"
#include "base/clock.hpp"
#include "core/pilots/log_capture.hpp"

namespace brelvix::app {
namespace {

using platform::FocusStrategy;

// Window 2 starts in front with window 1 behind it; any other id is no window. Each attempt is
// noted in tried, whether it works or not.
class FakeFocus final : public platform::DesktopFocus {
 public:
  std::vector<platform::WindowId> windows{1, 2};
  platform::WindowId active = 2;
  bool minimised = false;
  std::optional<FocusStrategy> gives_way_to;  // none: every strategy is refused
  std::vector<FocusStrategy> tried;
  int restored = 0;

  bool is_window(platform::WindowId w) override { return std::ranges::find(windows, w) != windows.end(); }
  bool is_minimised(platform::WindowId) override { return minimised; }
  void restore(platform::WindowId) override { ++restored; }
  platform::WindowId foreground_window() override { return active; }
  bool bring_to_front(platform::WindowId w, FocusStrategy strategy) override {
    tried.push_back(strategy);
    // An empty optional equals no strategy, so when gives_way_to is unset the active window stays
    // as it is.
    if (gives_way_to == strategy) active = w;
    return active == w;
  }
};

// gives_way_to sets up the fake; the other fields are what the switch must return, try and log.
struct SwitchCase {
  std::optional<FocusStrategy> gives_way_to;
  bool in_front;
  std::vector<FocusStrategy> tried;
  const char* record;
};

TEST(FocusSwitch, StrategiesAreTriedInTurnAndTheSwitchIsLogged) {
  base::ManualClock clock;
  // Time stands still under this clock, which is why the records can be compared with an exact 0
  // ms.
  base::ScopedClock installed(clock);
  const SwitchCase cases[] = {
      {FocusStrategy::Direct, true, {FocusStrategy::Direct}, "brelvix::previews: previews: switch took 0 ms (direct)"},
      {FocusStrategy::AltTab, true, {FocusStrategy::Direct, FocusStrategy::Attached, FocusStrategy::AltTab},
       "brelvix::previews: previews: switch took 0 ms (alt-tab)"},
      {std::nullopt, false, {FocusStrategy::Direct, FocusStrategy::Attached, FocusStrategy::AltTab},
       "brelvix::previews: previews: switch took 0 ms (alt-tab, refused)"},
  };
  auto& log = brelvix::testing::LogCapture::instance();
  for (const auto& c : cases) {
    // A fresh fake for each case, since a switch that worked leaves window 1 in front and the next
    // one would have nothing to do.
    FakeFocus focus;
    focus.gives_way_to = c.gives_way_to;
    // The capture is shared, so lines left by an earlier case would break the exact comparison
    // below.
    log.clear();
    EXPECT_EQ(focus_client_window(focus, 1), c.in_front) << c.record;
    EXPECT_EQ(focus.tried, c.tried) << c.record;
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.record});
  }
}

TEST(FocusSwitch, AWindowInFrontOrGoneNeedsNoSwitchAndNoRecord) {
  auto& log = brelvix::testing::LogCapture::instance();
  log.clear();
  FakeFocus focus;
  EXPECT_TRUE(focus_client_window(focus, 2));
  // Window 3 isn't in the list, so this fails without trying a strategy.
  EXPECT_FALSE(focus_client_window(focus, 3));
  EXPECT_TRUE(focus.tried.empty());
  EXPECT_TRUE(log.lines().empty());

  // The fake's restore just counts and leaves this flag set, so restored shows how often the code
  // asked.
  focus.minimised = true;
  focus.gives_way_to = FocusStrategy::Direct;
  EXPECT_TRUE(focus_client_window(focus, 1));
  EXPECT_EQ(focus.restored, 1) << "a minimised client is restored first";
}

TEST(FocusSwitch, APilotNameOfBlanksFindsNoClient) {
  // A client without a pilot is listed with an empty name, so a blank name must not be taken as a
  // match for it.
  EXPECT_FALSE(focus_pilot_client("   "));
  EXPECT_FALSE(focus_pilot_client(""));
}

}  // namespace
}  // namespace brelvix::app
