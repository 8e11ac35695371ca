/*
 * Checks copying text to the clipboard through an outside tool, and the two helpers that find and
 * run such a tool. A fake tool on PATH records the text and arguments it gets, so a test compares
 * what was sent with what arrived. Scoped environment variables steer which tool is chosen and
 * whether a display exists. The timing tests install a manual clock before they copy, because the
 * wait for the tool is measured on that clock.
 */
#include "platform/clipboard.hpp"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "platform/spawn.hpp"
#include "support/fake_clipboard.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

namespace fs = std::filesystem;

// The fake records a call's arguments as one string with a newline after each, so two arguments
// read as "-selection\nclipboard\n".
TEST(Clipboard, TheToolGetsTheTextOnItsInputOnly) {
  testing::FakeClipboard clipboard;
  const std::string text = "\xC3\x86gir 1,234.50";  // "Ægir 1,234.50"
  EXPECT_TRUE(copy_to_clipboard(text));
  EXPECT_EQ(clipboard.copies(), std::vector<std::string>{text});
  EXPECT_EQ(clipboard.arguments(), std::vector<std::string>{"-selection\nclipboard\n"});
  // A text that looks like an option is still only data.
  EXPECT_TRUE(copy_to_clipboard("-o; rm -rf /"));
  EXPECT_EQ(clipboard.copies().back(), "-o; rm -rf /");
  EXPECT_EQ(clipboard.arguments().back(), "-selection\nclipboard\n");
}

TEST(Clipboard, WaylandUsesWlCopyWhenItIsThere) {
  testing::FakeClipboard xclip;
  {
    testing::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    // A Wayland session alone isn't enough: without wl-copy the text still goes to xclip.
    EXPECT_TRUE(copy_to_clipboard("via xclip")) << "no wl-copy on PATH";
    testing::FakeClipboard wl_copy("", "wl-copy");
    // Set once more after the second fake is in place, so the choice of tool rests on this value
    // whatever the fake does to the environment.
    testing::ScopedEnv still_wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(copy_to_clipboard("via wl-copy"));
    EXPECT_EQ(wl_copy.copies(), std::vector<std::string>{"via wl-copy"});
    // A lone newline is how a call without arguments is recorded.
    EXPECT_EQ(wl_copy.arguments(), std::vector<std::string>{"\n"});
  }
  // Only the first text got here, so wl-copy was used in place of xclip and not as well as it.
  EXPECT_EQ(xclip.copies(), std::vector<std::string>{"via xclip"});
}

TEST(Clipboard, ATestsStoppedClockDoesntCutAQuickToolShort) {
  // A manual clock stands still unless it is advanced, so the copy has to notice the tool's end by
  // itself and not by time passing.
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  testing::FakeClipboard clipboard;
  EXPECT_TRUE(copy_to_clipboard("abc"));
}

TEST(Clipboard, AFailingMissingOrDisplaylessToolIsFalse) {
  {
    // The tool takes the whole text and then exits with 1: the exit status decides the result, not
    // the delivery.
    testing::FakeClipboard refusing("exit 1");
    EXPECT_FALSE(copy_to_clipboard("abc"));
    EXPECT_EQ(refusing.copies(), std::vector<std::string>{"abc"});
  }
  {
    testing::FakeClipboard clipboard;
    testing::ScopedEnv no_display("DISPLAY", nullptr);
    EXPECT_FALSE(copy_to_clipboard("abc"));
    // An empty DISPLAY counts the same as an unset one.
    testing::ScopedEnv empty_display("DISPLAY", "");
    EXPECT_FALSE(copy_to_clipboard("abc"));
    EXPECT_TRUE(clipboard.copies().empty()) << "nothing started";
  }
  // A display is set again so that only the useless PATH can make this call fail.
  testing::ScopedEnv display("DISPLAY", ":97");
  testing::ScopedEnv path("PATH", "/nonexistent");
  EXPECT_FALSE(copy_to_clipboard("abc"));
}

TEST(Clipboard, AToolThatNeverEndsIsKilledAndReapedAfterTheWait) {
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  // With exec the sleep takes the shell's place, so killing that one process leaves no sleep
  // behind.
  testing::FakeClipboard hung("exec sleep 1000");
  auto start = clock.monotonic_now();
  // Time runs on while the copy waits.
  std::atomic<bool> copied{false};
  // Without this thread the clock would stand still and the wait would never run out.
  std::thread time([&] {
    while (!copied) {
      clock.advance(std::chrono::milliseconds(100));
      std::this_thread::yield();
    }
  });
  EXPECT_FALSE(copy_to_clipboard("abc"));
  // The flag must be set before the join, or the thread would loop for ever.
  copied = true;
  time.join();
  EXPECT_GE(clock.monotonic_now() - start, CLIPBOARD_WAIT);
  // Neither running nor a zombie: this process has no child left at all.
  int status = 0;
  // With a child still running waitpid would give 0, and with a zombie its pid; -1 with ECHILD
  // comes only when there is no child.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(Spawn, FindsOnlyExecutableFilesOnPath) {
  testing::TempHome home;
  fs::path tools = home.root() / "tools";
  fs::create_directories(tools / "folder");
  std::ofstream(tools / "plain") << "data";
  std::ofstream(tools / "runnable") << "#!/bin/sh\n";
  fs::permissions(tools / "runnable", fs::perms::owner_all);
  // The two leading colons put empty entries ahead of the real folder; the search has to get past
  // them.
  std::string path = "::" + tools.string();
  testing::ScopedEnv env("PATH", path.c_str());
  EXPECT_EQ(find_on_path("runnable"), tools / "runnable");
  // A file without the execute bit, a folder, an unknown name, an empty name and a name with a
  // slash are each refused.
  for (const char* name : {"plain", "folder", "missing", "", "tools/runnable"}) {
    EXPECT_EQ(find_on_path(name), std::nullopt) << name;
  }
}

TEST(Spawn, AChildThatStopsReadingFailsTheWriteWithoutEndingUs) {
  // 1 MiB is far more than a Linux pipe holds by default (64 KiB), so the write can't finish
  // unless the child reads. /bin/true exits without reading, and a write to its closed pipe raises
  // SIGPIPE, which by default would end the test program.
  std::string big(1 << 20, 'x');
  EXPECT_FALSE(run_with_input("/bin/true", {}, big, std::chrono::seconds(5)));
  EXPECT_TRUE(run_with_input("/bin/sh", {"-c", "cat > /dev/null"}, big, std::chrono::seconds(5)));
  EXPECT_FALSE(run_with_input("/nonexistent/tool", {}, "x", std::chrono::seconds(5)));
}

}  // namespace
}  // namespace brelvix::platform
