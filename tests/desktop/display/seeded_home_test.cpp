// The desktop program on the one seeded home (support/seeded_home.hpp) on a virtual display,
// with stand-in clients of two of its pilots: the window opens the fleet overview, the previews
// name each client, and a trade ticket hotkey reaches the ticket, which answers with its toast.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "brelvix_process.hpp"
#include "core/settings.hpp"
#include "fixture_client.hpp"
#include "support/loopback_home.hpp"
#include "support/scoped_env.hpp"
#include "support/seeded_home.hpp"
#include "support/serve_process.hpp"
#include "support/signed_in_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

// A notify-send in the home's tools folder that writes each toast's arguments to a file.
std::string path_with_toast_recorder(const std::filesystem::path& root, const std::filesystem::path& shown) {
  std::filesystem::path tools = root / "tools";
  std::filesystem::create_directories(tools);
  {
    std::ofstream script(tools / "notify-send");
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << shown.string() << "'\n";
  }
  std::filesystem::permissions(tools / "notify-send", std::filesystem::perms::owner_all);
  return tools.string() + ":" + std::getenv("PATH");
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SeededHomeDesktop, OpensTheFleetOverviewPreviewsEachClientAndAnswersATicketKey) {
  X11Probe x11;
  if (!x11.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
  ASSERT_TRUE(eventually([&] { return x11.has_window_manager(); }, seconds(10))) << "no window manager";
  ScopedEnv client_id{"EVE_CLIENT_ID", "fixture-client"};
  LoopbackHome loopback;
  ASSERT_TRUE(seed_signed_in_home(seeded_home_pilots()));
  answer_for_seeded_home(loopback.fake);
  // A window per client, so that each preview carries its pilot's name.
  ASSERT_TRUE(core::pref_put("previews", nlohmann::json{{"v", 3}, {"layout", "free"}}));
  FixtureClient ava({.title = "EVE - Ava Kestrel", .colour = "#ff0000"});
  FixtureClient bo({.title = "EVE - Bo Tanaka", .colour = "#0000ff"});
  ASSERT_NE(ava.window(), 0u);
  ASSERT_NE(bo.window(), 0u);

  std::filesystem::path shown = loopback.home.root() / "toasts";
  uint16_t port = free_loopback_port();
  uint16_t inspector = free_loopback_port();
  BrelvixProcess brelvix({{"PATH", path_with_toast_recorder(loopback.home.root(), shown)},
                          {"BRELVIX_PORT", std::to_string(port)},
                          {"WEBKIT_INSPECTOR_HTTP_SERVER", "127.0.0.1:" + std::to_string(inspector)}});
  std::optional<Window> window;
  ASSERT_TRUE(eventually([&] { return (window = x11.find_window_titled("Brelvix")).has_value(); }, seconds(15)));

  std::optional<InspectedPage> page;
  std::string home_page = "http://127.0.0.1:" + std::to_string(port) + "/";
  EXPECT_TRUE(eventually([&] { return (page = inspected_page(inspector)) && page->url == home_page && !page->title.empty(); },
                         seconds(15)));
  ASSERT_TRUE(page.has_value());
  EXPECT_NE(page->title.find("Fleet overview"), std::string::npos) << page->title;
  EXPECT_TRUE(eventually([&] { return window_colours(*window) > 16; }, seconds(10))) << "painted";
  save_window_png(*window, std::filesystem::current_path() / "seeded-home-window.png");

  for (const char* preview : {"Preview: Ava Kestrel", "Preview: Bo Tanaka"}) {
    EXPECT_TRUE(eventually([&] { return x11.find_window_titled(preview).has_value(); }, seconds(10))) << preview;
  }

  ASSERT_TRUE(xdotool("key ctrl+alt+F11"));
  std::string toast;
  EXPECT_TRUE(eventually([&] { return !(toast = read_all(shown)).empty(); }, seconds(10)));
  EXPECT_TRUE(toast.starts_with("--app-name=Brelvix\n--\nTrade ticket\n")) << toast;
}

}  // namespace
}  // namespace brelvix::testing
