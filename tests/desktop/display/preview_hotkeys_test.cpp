// The previews' switch hotkeys on a virtual display: Ctrl+Alt+F5 and F6 pressed with xdotool
// cycle the real desktop program's clients, and a key another client holds is reported by the
// settings form and the page, with the previews thread's logic on a connection of this test.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "app/previews/previews_actions.hpp"
#include "app/previews/previews_page.hpp"
#include "app/previews/previews_ui.hpp"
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


// Members are built in the order they are declared and destroyed in reverse. port_env_ is given a
// pointer into port_text_, which is made from port_, so these three must keep their order.
class PreviewHotkeysDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    ASSERT_TRUE(eventually([&] { return x11_.has_window_manager(); }, seconds(10))) << "no window manager";
    core::config_reload();
  }

  TempHome home_;
  uint16_t port_ = free_loopback_port();
  std::string port_text_ = std::to_string(port_);
  ScopedEnv port_env_{"BRELVIX_PORT", port_text_.c_str()};
  X11Probe x11_;
};

TEST_F(PreviewHotkeysDisplayTest, NextAndPreviousClientKeysSwitchFromAnywhere) {
  // No keys are stored, so the test relies on the program's default keys. The settings are written
  // before the program starts.
  ASSERT_TRUE(core::pref_put("previews", nlohmann::json::parse(R"({"v": 3})")));
  FixtureClient alpha({.title = "EVE - Alpha"});
  FixtureClient bravo({.title = "EVE - Bravo"});
  FixtureClient charlie({.title = "EVE - Charlie"});
  ASSERT_NE(charlie.window(), 0u);
  BrelvixProcess brelvix;
  ASSERT_TRUE(eventually([&] { return x11_.find_window_titled("EVE client previews").has_value(); }, seconds(15)));
  // Both windows must be up before a key is pressed, or the press could come before the program
  // listens for it.
  ASSERT_TRUE(eventually([&] { return x11_.find_window_titled("Brelvix").has_value(); }, seconds(15)));
  ASSERT_TRUE(activate_window(bravo.window()));
  ASSERT_TRUE(xdotool("sleep 0.5"));  // the previews thread sees the new client in front

  struct Step {
    const char* keys;
    const FixtureClient* then;
  };
  // The start is Bravo, the middle client. F5 goes on to Charlie, F5 again wraps round to Alpha,
  // and F6 wraps back to Charlie, so both ends of the order are covered.
  const Step steps[] = {{"ctrl+alt+F5", &charlie}, {"ctrl+alt+F5", &alpha}, {"ctrl+alt+F6", &charlie}};
  for (const Step& step : steps) {
    ASSERT_TRUE(xdotool(std::string("key ") + step.keys));
    // Each step starts from the client the last one brought to the front, so the switch has to be
    // seen before the next key is sent.
    EXPECT_TRUE(eventually([&] { return x11_.active_window() == step.then->window(); }, seconds(5)))
        << step.keys << " gave " << x11_.active_window();
  }
}

// The previews thread's logic on this process's own connection, stopped at the end.
class PreviewsThread {
 public:
  // Without a window system no thread is started, and the destructor then has nothing to stop.
  // Otherwise the constructor returns once the previews report that they are running, or records a
  // failure after 5 s.
  PreviewsThread() : windows_(platform::open_preview_window_system()) {
    if (!windows_) return;
    thread_ = std::thread([this] {
      // The client list is empty and the callbacks do nothing, which leaves the hotkeys as the
      // part under test.
      app::PreviewsUi ui(*windows_, shared,
                         {.list_clients = [] { return std::vector<domain::ClientWindow>{}; },
                          .focus_client = [](platform::WindowId) { return false; },
                          .navigate = [](std::string_view) {}});
      shared.wake.replace(windows_->waker());
      shared.ui_thread_id.store(1);
      ui.run([this] { return !stop_.load(); });
    });
    EXPECT_TRUE(eventually([&] { return app::previews_running(shared); }, seconds(5)));
  }
  // stop_ is set before the wake-up: in the other order the loop could wake, find it still false
  // and go back to sleep. The join comes before the members are destroyed, because the thread uses
  // shared, windows_ and stop_.
  ~PreviewsThread() {
    if (!thread_.joinable()) return;
    stop_.store(true);
    shared.wake.copy()();
    thread_.join();
  }

  app::PreviewsShared shared;

 private:
  std::unique_ptr<platform::PreviewWindowSystem> windows_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(PreviewHotkeysDisplayTest, AKeyAnotherProgramHoldsIsReportedOnSavingAndOnThePage) {
  // A key grab belongs to the X connection that made it, so a second connection is enough to act
  // as another program.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  // Just F6 is taken. F5 stays free, so the answer below must name one key and not both.
  XGrabKey(other, XKeysymToKeycode(other, XK_F6), ControlMask | Mod1Mask, DefaultRootWindow(other), False,
           GrabModeAsync, GrabModeAsync);
  // Waits until the server has handled the grab; otherwise the previews thread could get the key
  // first.
  XSync(other, False);
  const base::QueryPairs form = {{"enabled", "on"}, {"next_key", "Ctrl+Alt+F5"}, {"prev_key", "Ctrl+Alt+F6"}};
  PreviewsThread previews;
  // The answer still reports success: the settings are saved even though one key could not be had.
  EXPECT_EQ(app::handle_preview_settings_form(form, previews.shared),
            (app::PreviewsAnswer{true, "Saved. Another program already uses Ctrl+Alt+F6: pick another."}));
  app::PreviewsPageInputs page;
  page.previews_running = true;
  // The page gets the failed keys that the save left in the shared state, so this has to follow
  // the form call.
  page.failed_hotkeys = previews.shared.failed_hotkeys.copy();
  EXPECT_NE(app::previews_page_html(page).find("Ctrl+Alt+F6 is taken by another program"), std::string::npos);

  // The server drops a connection's grabs when it closes. Sending the same form again must then
  // try the key anew and not repeat the earlier failure.
  XCloseDisplay(other);
  EXPECT_EQ(app::handle_preview_settings_form(form, previews.shared), (app::PreviewsAnswer{true, "Saved."}))
      << "the key is free again";
}

}  // namespace
}  // namespace brelvix::testing
