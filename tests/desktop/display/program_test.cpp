// The real desktop program on a virtual display: its window, a second start, a busy port.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/file.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>


#include "brelvix_process.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

// A log file that doesn't exist gives an empty list, not an error; the message box test counts on
// that.
std::vector<std::string> log_lines(const TempHome& home) {
  std::ifstream in(home.home() / "logs" / "app.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    ASSERT_TRUE(eventually([&] { return x11_.has_window_manager(); }, seconds(10))) << "no window manager";
  }
  // Looks at the title alone, so it finds the message box as well as the main window. When nothing
  // shows up it records a failure and returns 0, which callers check before they use the window.
  Window wait_for_window() {
    std::optional<Window> window;
    EXPECT_TRUE(eventually([&] { return (window = x11_.find_window_titled("Brelvix")).has_value(); }, seconds(15)))
        << "no window titled Brelvix within 15 s";
    return window.value_or(0);
  }

  // Every program started in one test gets the same home and port, which is what lets a second
  // start meet the first. port_env_ takes a pointer into port_text_, so it must stay declared
  // after it.
  TempHome home_;
  uint16_t port_ = free_loopback_port();
  std::string port_text_ = std::to_string(port_);
  ScopedEnv port_env_{"BRELVIX_PORT", port_text_.c_str()};
  X11Probe x11_;
};

TEST_F(ProgramTest, OpensOneWindowOnTheSignedInFleetOverview) {
  uint16_t inspector = free_loopback_port();
  BrelvixProcess brelvix({{"WEBKIT_INSPECTOR_HTTP_SERVER", "127.0.0.1:" + std::to_string(inspector)}});
  Window window = wait_for_window();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(x11_.size_of(window), (std::pair<int, int>{1440, 900}));
  EXPECT_TRUE(x11_.has_icon(window));

  std::optional<InspectedPage> page;
  std::string home_page = "http://127.0.0.1:" + port_text_ + "/";
  // The address can be right before the page has a title, so the wait is for both. page keeps the
  // last answer for the checks that follow.
  EXPECT_TRUE(eventually([&] { return (page = inspected_page(inspector)) && page->url == home_page && !page->title.empty(); },
                         seconds(15)));
  ASSERT_TRUE(page.has_value());
  // The token left the address (the cookie carries it) and the guard let the page through.
  EXPECT_EQ(page->url, home_page);
  EXPECT_NE(page->title.find("Fleet overview"), std::string::npos) << page->title;
  // Painted, not only loaded: the picture has the shell's many colours.
  EXPECT_TRUE(eventually([&] { return window_colours(window) > 16; }, seconds(10)));
  // The picture is left in the working directory to be looked at; no check compares it.
  save_window_png(window, std::filesystem::current_path() / "brelvix-window.png");

  auto lines = log_lines(home_);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\dZ INFO brelvix: .*)"))) << lines[0];
}

TEST_F(ProgramTest, ASecondStartBringsBackTheMinimisedWindowAndStartsNoServer) {
  BrelvixProcess first;
  Window window = wait_for_window();
  ASSERT_NE(window, 0u);
  x11_.minimise(window);
  // The window must be seen minimised first, or the check after the second start could pass
  // without anything having been brought back.
  ASSERT_TRUE(eventually([&] { return x11_.is_minimised(window); }, seconds(5)));

  BrelvixProcess second;
  // The second copy ends by itself with 0, while the first goes on running.
  EXPECT_EQ(second.wait_for_exit(seconds(10)), 0);
  EXPECT_TRUE(eventually([&] { return !x11_.is_minimised(window); }, seconds(5)));
  int servers = 0;
  // The comparison adds 1 for each line that matches. Both copies use the same home, so a server
  // started by the second would make the sum 2.
  for (const auto& line : log_lines(home_)) servers += line.find("listening on") != std::string::npos;
  EXPECT_EQ(servers, 1);
}

TEST_F(ProgramTest, ASecondStartBeforeTheWindowExistsSaysSoInAMessageBox) {
  if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
  // The test holds the instance lock as a first copy that is still starting would.
  int lock = ::open((home_.root() / "run" / "brelvix.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // The lock lasts as long as this descriptor is open, so it is closed at the very end. LOCK_NB
  // makes the test fail instead of hang if something else holds the lock.
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  BrelvixProcess second;
  Window box = wait_for_window();
  ASSERT_NE(box, 0u);
  // The box has the same title as the main window; being narrower than that window's 1440 px tells
  // them apart.
  EXPECT_LT(x11_.size_of(box).first, 1440);
  // No exit code after 300 ms means the process is still running, held by the open box.
  EXPECT_EQ(second.wait_for_exit(milliseconds(300)), std::nullopt) << "the box waits for the player";
  ASSERT_TRUE(activate_window(box));
  ASSERT_TRUE(xdotool("key Return"));
  EXPECT_EQ(second.wait_for_exit(seconds(10)), 0);
  // Nothing may have been logged: the second copy has to leave before it writes to the first one's
  // log.
  EXPECT_TRUE(log_lines(home_).empty());
  ::close(lock);
}

TEST_F(ProgramTest, ABusyPortEndsStartUpAtOnce) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port_);
  where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Takes the very port that BRELVIX_PORT names, on the loopback address, so the program's own
  // attempt must fail.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  BrelvixProcess brelvix;
  EXPECT_EQ(brelvix.wait_for_exit(seconds(5)), 1);
  ::close(fd);
  auto lines = log_lines(home_);
  ASSERT_FALSE(lines.empty());
  // The expected text has both the Windows number for a port in use, 10048, and the Linux one, 98.
  // It must be the last line, as start-up goes no further.
  EXPECT_EQ(lines.back(), "port " + port_text_ + " is already in use (os error 10048): Address already in use (os error 98)");
  EXPECT_FALSE(x11_.find_window_titled("Brelvix").has_value());
}

}  // namespace
}  // namespace brelvix::testing
