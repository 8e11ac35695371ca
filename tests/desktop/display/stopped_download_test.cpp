// The desktop program closed or signalled while the star map downloads leaves no archive behind.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "brelvix_process.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/stalled_star_map.hpp"
#include "support/temp_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

// Members are built in the order they are declared, so the port and the temporary folder are in
// the environment before a test body creates its BrelvixProcess, and they leave it only after that
// process object is gone.
class StoppedDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    // The skip above returns first, because the window manager check reads a property over the
    // display connection and needs it open.
    ASSERT_TRUE(eventually([&] { return x11_.has_window_manager(); }, seconds(10))) << "no window manager";
    std::filesystem::create_directories(tmp_);
  }
  bool download_started() {
    return eventually([&] { return StalledStarMap::download_under_way(tmp_); }, seconds(20));
  }

  TempHome home_;
  std::string port_ = std::to_string(free_loopback_port());
  ScopedEnv port_env_{"BRELVIX_PORT", port_.c_str()};
  StalledStarMap static_data_;
  // Built from home_, and tmp_env_ below takes its text, so these three keep this order.
  std::filesystem::path tmp_ = home_.root() / "tmp";
  ScopedEnv tmp_env_{"TMPDIR", tmp_.c_str()};
  X11Probe x11_;
};

TEST_F(StoppedDownloadTest, ClosingTheWindowMidDownloadRemovesTheArchive) {
  BrelvixProcess brelvix;
  std::optional<Window> window;
  ASSERT_TRUE(eventually([&] { return (window = x11_.find_window_titled("Brelvix")).has_value(); }, seconds(15)));
  // Without this wait the folder could be empty simply because no archive had been started, and
  // the last check would prove nothing.
  ASSERT_TRUE(download_started());
  x11_.close(*window);
  EXPECT_EQ(brelvix.wait_for_exit(seconds(10)), 0);
  EXPECT_EQ(StalledStarMap::left_in(tmp_), std::vector<std::string>{});
}

TEST_F(StoppedDownloadTest, ASignalMidDownloadRemovesTheArchive) {
  BrelvixProcess brelvix;
  ASSERT_TRUE(download_started());
  // A process ended by a signal is reported the shell's way: SIGTERM is 15, so 143 is expected.
  EXPECT_EQ(brelvix.stop(SIGTERM, seconds(5)), 128 + SIGTERM);
  EXPECT_EQ(StalledStarMap::left_in(tmp_), std::vector<std::string>{});
}

}  // namespace
}  // namespace brelvix::testing
