// The trade ticket's global hotkeys on a virtual display: keys pressed with xdotool, posts
// received by a loopback stub of the dashboard, a key held first by another client, and the
// real desktop program answering a key with its toast.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "brelvix_process.hpp"
#include "desktop/hotkey_poster.hpp"
#include "desktop/ticket_hotkeys.hpp"
#include "domain/ticket/ticket_hotkeys.hpp"
#include "platform/toast.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"
#include "x11_probe.hpp"

namespace brelvix::testing {
namespace {

using namespace std::chrono;

// A failed ASSERT in a helper returns from the helper alone: the test is marked failed but carries
// on with its next line.
void press(const std::string& keys) {
  ASSERT_TRUE(xdotool("key " + keys)) << keys;
}

// The program's own key table as platform hotkeys, all with the same modifiers, for a test that
// registers them itself to see which ids are granted.
std::vector<platform::Hotkey> ticket_keys() {
  std::vector<platform::Hotkey> keys;
  for (const domain::TicketHotkey& row : domain::TICKET_HOTKEYS) {
    keys.push_back({row.id, domain::TICKET_HOTKEY_MODIFIERS, row.virtual_key});
  }
  return keys;
}

// Another X client holding Ctrl+Alt+F10, as a program that took the key first would.
class OtherClientsKey {
 public:
  OtherClientsKey() : display_(XOpenDisplay(nullptr)) {
    keycode_ = XKeysymToKeycode(display_, XK_F10);
    // The grab covers exactly Ctrl+Alt: with Num Lock on, the press carries one more modifier and
    // would not match it.
    XGrabKey(display_, keycode_, ControlMask | Mod1Mask, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
    // Xlib buffers requests. The sync waits until the server has handled the grab, so the key is
    // already taken when the code under test asks for it.
    XSync(display_, False);
  }
  // Closing the connection also gives up the grab.
  ~OtherClientsKey() { XCloseDisplay(display_); }
  // Whether the key's press reached this client.
  bool pressed() {
    return eventually(
        [&] {
          // XPending does not block when the queue is empty, so the five second limit holds. Other
          // events, such as the key's release, are read and dropped.
          while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == KeyPress && event.xkey.keycode == keycode_) return true;
          }
          return false;
        },
        seconds(5));
  }

 private:
  Display* display_;
  KeyCode keycode_ = 0;
};

// A press travels from the X server to keys_, is read on loop_, and becomes one thread in posts_
// that posts to dashboard_. The tests look at the stub's end of that path, so they wait for
// requests and not for threads.
class TicketHotkeysDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x11_.connected()) GTEST_SKIP() << "no X display (run through with_display.sh)";
    dashboard_.on("POST", "/hotkey", json_answer(R"({"ok":true,"message":"Done."})"));
  }
  void TearDown() override {
    // The loop is ended first: after that nothing adds to posts_, so the vector can be walked
    // without the mutex. Each thread must be joined, as destroying a joinable std::thread ends the
    // program.
    stop_keys();
    for (std::thread& post : posts_) post.join();
  }

  // The hotkey thread on its own keys, each press posted from a thread the test joins.
  void start_keys(std::unique_ptr<platform::GlobalHotkeys> keys) {
    keys_ = std::move(keys);
    ASSERT_NE(keys_, nullptr);
    loop_ = std::thread([this] {
      // The callback runs on loop_ and hands each command to a thread of its own, so a slow answer
      // from the dashboard does not hold up the next key.
      desktop::run_ticket_hotkeys(*keys_, [this](std::string command) {
        std::lock_guard lock(mutex_);
        posts_.emplace_back(desktop::run_hotkey_command_thread, std::move(command));
        return true;
      });
    });
  }
  void stop_keys() {
    // Makes a second call harmless: a test may stop the keys itself before TearDown does, and a
    // skipped test never started them.
    if (!keys_) return;
    // The order matters: stop() lets the loop return, join() waits for that, and only then may the
    // object the loop was using be destroyed.
    keys_->stop();
    loop_.join();
    keys_.reset();
  }
  // Waits for at least this many posts and returns the bodies of all received so far. A timeout is
  // recorded as a failure, but the bodies are still returned for the caller's comparison.
  std::vector<std::string> posted(size_t count) {
    EXPECT_TRUE(eventually([&] { return dashboard_.count("POST", "/hotkey") >= count; }, seconds(10)))
        << dashboard_.count("POST", "/hotkey") << " of " << count << " posts";
    std::vector<std::string> bodies;
    for (const ReceivedRequest& request : dashboard_.requests("POST", "/hotkey")) bodies.push_back(request.body);
    return bodies;
  }
  // The pointer query is used for its mask, which also reports the modifiers in force; Num Lock is
  // conventionally Mod2.
  bool num_lock_on() {
    Display* display = XOpenDisplay(nullptr);
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    XCloseDisplay(display);
    return (mask & Mod2Mask) != 0;
  }

  X11Probe x11_;
  FakeService dashboard_;
  // The text after the last colon: an address ending in ":4321" gives "4321". dashboard_ has to be
  // declared above.
  std::string port_ = dashboard_.base_url().substr(dashboard_.base_url().rfind(':') + 1);
  ScopedEnv port_env_{"BRELVIX_PORT", port_.c_str()};
  std::unique_ptr<platform::GlobalHotkeys> keys_;
  std::thread loop_;
  std::mutex mutex_;
  std::vector<std::thread> posts_;
};

TEST_F(TicketHotkeysDisplayTest, APressAnywherePostsItsCommandWhateverTheNumLock) {
  // Takes the toasts that the stub's "Done." answers would raise, so none reaches the desktop.
  platform::install_toast_recorder([](const std::string&, const std::string&) {});
  start_keys(desktop::grab_ticket_hotkeys());
  press("ctrl+alt+F9");
  EXPECT_EQ(posted(1), std::vector<std::string>{R"({"command":"ticket.next"})"});

  press("Num_Lock");
  // X treats Ctrl+Alt+F12 with Num Lock as a different combination from the one without, so the
  // next press tests that case only if the lock is really on.
  ASSERT_TRUE(num_lock_on());
  press("ctrl+alt+F12");
  // The lock belongs to the display and would outlast this test.
  press("Num_Lock");
  EXPECT_FALSE(num_lock_on());
  EXPECT_EQ(posted(2).back(), R"({"command":"ticket.skip"})");
  // Without Ctrl the key is no hotkey.
  press("alt+F9 ctrl+alt+F11");
  // Had Alt+F9 counted, its "ticket.next" would be among the posts, and could be the third one in
  // place of F11's command.
  EXPECT_EQ(posted(3).back(), R"({"command":"ticket.cycle_mode"})");
  platform::install_toast_recorder(nullptr);
}

TEST_F(TicketHotkeysDisplayTest, AKeyAnotherClientHoldsIsLeftOutAndTheOthersWork) {
  platform::install_toast_recorder([](const std::string&, const std::string&) {});
  // Has to hold the key before register_keys runs, or there would be no clash.
  OtherClientsKey other;
  auto keys = platform::GlobalHotkeys::open();
  ASSERT_NE(keys, nullptr);
  // The answer lists the ids that were granted; the missing 2 is F10, held by the other client.
  EXPECT_EQ(keys->register_keys(ticket_keys()), (std::vector<int32_t>{1, 3, 4}));
  start_keys(std::move(keys));
  press("ctrl+alt+F9 ctrl+alt+F10 ctrl+alt+F11 ctrl+alt+F12");
  std::vector<std::string> bodies = posted(3);
  // Each post has its own thread, so they can arrive in any order.
  std::ranges::sort(bodies);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"command":"ticket.cycle_mode"})", R"({"command":"ticket.next"})",
                                              R"({"command":"ticket.skip"})"}));
  EXPECT_TRUE(other.pressed()) << "the other client keeps its key";
  // With the loop ended no further post can be started, so the count is taken after it.
  stop_keys();
  EXPECT_EQ(dashboard_.count("POST", "/hotkey"), 3u);
  platform::install_toast_recorder(nullptr);
}

TEST_F(TicketHotkeysDisplayTest, TheDesktopProgramAnswersAKeyWithItsToast) {
  TempHome home;
  std::filesystem::path tools = home.root() / "tools";
  std::filesystem::create_directories(tools);
  std::filesystem::path shown = home.root() / "toasts";
  {
    // The inner block closes the script before it is run: Linux refuses to execute a file still
    // open for writing.
    std::ofstream script(tools / "notify-send");
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << shown.string() << "'\n";
  }
  std::filesystem::permissions(tools / "notify-send", std::filesystem::perms::owner_all);
  std::string path = tools.string() + ":" + std::getenv("PATH");
  uint16_t port = free_loopback_port();
  // A port of its own, apart from the fixture's stub, so that the answer to the key comes from the
  // program itself.
  BrelvixProcess brelvix({{"PATH", path}, {"BRELVIX_PORT", std::to_string(port)}});
  ASSERT_TRUE(eventually([&] { return x11_.find_window_titled("Brelvix").has_value(); }, seconds(15)));
  press("ctrl+alt+F11");
  std::string text;
  EXPECT_TRUE(eventually(
      [&] {
        // Opened afresh on each try, since the script creates the file only when the first toast
        // is shown.
        std::ifstream in(shown);
        text.assign(std::istreambuf_iterator<char>(in), {});
        return !text.empty();
      },
      seconds(10)));
  // The script writes one argument per line, so this pins their order too: the "--" ends the
  // options before title and text. What follows the dash is left open.
  EXPECT_TRUE(text.starts_with("--app-name=Brelvix\n--\nTrade ticket\nSell (Ready to sell) — ")) << text;
}

}  // namespace
}  // namespace brelvix::testing
