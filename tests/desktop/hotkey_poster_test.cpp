/*
 * Checks how a hotkey command is posted to the dashboard and how the answer becomes a toast. Each
 * test points BRELVIX_PORT at a loopback port, calls the poster directly, then compares what the
 * stub received with what the toast recorder caught. The calls are made on the test's own thread,
 * so the results are read straight after them without waiting.
 */
#include "desktop/hotkey_poster.hpp"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/server/session.hpp"
#include "platform/toast.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"

namespace brelvix::desktop {
namespace {

using Toast = std::pair<std::string, std::string>;

class HotkeyPosterTest : public ::testing::Test {
 protected:
  // The recorder holds a pointer to this fixture, so the destructor takes it out again before
  // toasts_ is gone.
  HotkeyPosterTest() {
    platform::install_toast_recorder([this](const std::string& title, const std::string& text) {
      toasts_.emplace_back(title, text);
    });
  }
  ~HotkeyPosterTest() override { platform::install_toast_recorder(nullptr); }

  std::string port_of(const testing::FakeService& service) {
    return service.base_url().substr(service.base_url().rfind(':') + 1);
  }

  std::vector<Toast> toasts_;
};

TEST_F(HotkeyPosterTest, PostsTheCommandLikeAPageScriptAndShowsTheMessage) {
  testing::FakeService dashboard;
  dashboard.on("POST", "/hotkey",
               testing::FakeResponse{.body = R"({"ok":false,"message":"No ticket is open."})",
                                     .content_type = "application/json"});
  std::string port = port_of(dashboard);
  testing::ScopedEnv env("BRELVIX_PORT", port.c_str());
  post_hotkey_command("ticket.next");
  EXPECT_EQ(toasts_, (std::vector<Toast>{{"Trade ticket", "No ticket is open."}}));
  auto requests = dashboard.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body, R"({"command":"ticket.next"})");
  EXPECT_EQ(requests[0].header("Origin"), "http://127.0.0.1:" + port);
  EXPECT_EQ(requests[0].header("Host"), "127.0.0.1:" + port);
  // Poster and test share one process, so the token asked for here is the one that was sent.
  EXPECT_EQ(requests[0].header("X-Brelvix-Token"), app::session_token());
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
}

TEST_F(HotkeyPosterTest, AnswersWithoutAStringMessageShowNothing) {
  // In turn: empty, not JSON, no message, a message that is a number, an array instead of an
  // object, and bytes that are not UTF-8.
  const char* bodies[] = {"", "not json", R"({"ok":true})", R"({"message":7})", R"(["message"])", "\xff\xfe"};
  for (const char* body : bodies) {
    // A new stub for each body, so the count starts from zero every time.
    testing::FakeService dashboard;
    dashboard.on("POST", "/hotkey", testing::FakeResponse{.body = body, .content_type = "application/json"});
    std::string port = port_of(dashboard);
    testing::ScopedEnv env("BRELVIX_PORT", port.c_str());
    post_hotkey_command("ticket.skip");
    EXPECT_EQ(dashboard.count("POST", "/hotkey"), 1u) << body;
    EXPECT_TRUE(toasts_.empty()) << body;
  }
}

TEST_F(HotkeyPosterTest, AStoppedDashboardEndsQuicklyWithoutAToast) {
  // Nothing is listening on this port, so the connection is refused.
  std::string port = std::to_string(testing::free_loopback_port());
  testing::ScopedEnv env("BRELVIX_PORT", port.c_str());
  auto start = std::chrono::steady_clock::now();
  run_hotkey_command_thread("ticket.copy_qty");
  // The time limit covers the whole call, with any retries or waits it makes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_TRUE(toasts_.empty());
}

}  // namespace
}  // namespace brelvix::desktop
