/*
 * Covers the three ways a toast can go: to an installed recorder, to an error when no display or
 * tool is found, and to a notify-send program. For the last, a shell script placed first on PATH
 * writes its arguments to a file that the test waits for and compares.
 */
#include "platform/toast.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::platform {
namespace {

namespace fs = std::filesystem;

TEST(Toast, TheRecorderTakesTheToastInsteadOfTheDesktop) {
  std::vector<std::pair<std::string, std::string>> shown;
  install_toast_recorder([&](const std::string& title, const std::string& text) { shown.emplace_back(title, text); });
  EXPECT_TRUE(show_toast("Trade ticket", "Copied 5").has_value());
  // The recorder refers to the local `shown`, so it must not stay installed after this test.
  install_toast_recorder(nullptr);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Trade ticket", "Copied 5"}}));
}

TEST(Toast, NoDisplayOrNoToolIsAReasonNotAStart) {
  {
    testing::ScopedEnv display("DISPLAY", nullptr);
    testing::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    EXPECT_EQ(show_toast("a", "b").error(), "no display for notifications");
  }
  // With a display named, the call gets past the first check and fails on finding the program
  // instead.
  testing::ScopedEnv display("DISPLAY", ":99");
  testing::ScopedEnv path("PATH", "/nonexistent");
  EXPECT_EQ(show_toast("a", "b").error(), "notify-send: No such file or directory");
}

// The arguments a stand-in notify-send on PATH received for one toast, one "[arg]" a line.
std::string notify_send_arguments(std::string_view title, std::string_view text) {
  testing::TempHome home;
  fs::path bin = home.root() / "bin";
  fs::create_directories(bin);
  fs::path record = home.root() / "toasts";
  // The temporary stream closes at the end of this statement. That matters because Linux refuses
  // to execute a file that is still open for writing.
  std::ofstream(bin / "notify-send") << "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > " << record.string()
                                     << ".part && mv " << record.string() << ".part " << record.string() << "\n";
  fs::permissions(bin / "notify-send", fs::perms::owner_all);
  testing::ScopedEnv display("DISPLAY", ":99");
  // The usual folders follow the script's own, since the script needs `mv`.
  std::string path = bin.string() + ":/usr/bin:/bin";
  testing::ScopedEnv path_env("PATH", path.c_str());
  EXPECT_TRUE(show_toast(title, text).has_value());
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Toast, HandsTitleAndTextToNotifySendAsArguments) {
  // The title begins like an option, which is why "--" has to come before it. The quote, $HOME and
  // backquotes arriving unchanged show that no shell expanded them.
  EXPECT_EQ(notify_send_arguments("-n title", "it's $HOME; `x`"), "[--app-name=Brelvix]\n[--]\n[-n title]\n[it's $HOME; `x`]\n");
}

// The typed `&lt;` must become `&amp;lt;`: left alone, it would be displayed as `<`.
TEST(Toast, TheTextShowsMarkupAsTyped) {
  // The notification server reads the body as markup, never the title.
  EXPECT_EQ(notify_send_arguments("A&B <b>", "A&B <b>&lt;"),
            "[--app-name=Brelvix]\n[--]\n[A&B <b>]\n[A&amp;B &lt;b&gt;&amp;lt;]\n");
}

}  // namespace
}  // namespace brelvix::platform
