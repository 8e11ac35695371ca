#include "desktop/readiness.hpp"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "dashboard_port.hpp"
#include "desktop/server_thread.hpp"
#include "support/fake_service.hpp"
#include "support/serve_process.hpp"

namespace brelvix::desktop {
namespace {

using namespace std::chrono;

constexpr uint32_t kOwnPid = 100;

// A scripted machine: who holds the port and whether /health answers, counting the probes.
struct FakeMachine {
  std::optional<uint32_t> holder;
  bool healthy = false;
  int health_probes = 0;
  ReadinessProbes probes() {
    return ReadinessProbes{[this](uint16_t) { return holder; },
                           [this](uint16_t) {
                             ++health_probes;
                             return healthy;
                           },
                           kOwnPid};
  }
};

class ReadinessTest : public ::testing::Test {
 protected:
  base::ManualClock clock_;
  base::ScopedClock scoped_{clock_};
  std::pair<OutcomeSender, OutcomeReceiver> channel_ = make_startup_channel();
  FakeMachine machine_;
  OutcomeSender& sender() { return channel_.first; }
  std::expected<void, std::string> wait() {
    return wait_for_dashboard(DASHBOARD_PORT, channel_.second, machine_.probes());
  }
};

TEST_F(ReadinessTest, ReadyOnceOurOwnListenerAnswersHealth) {
  machine_.holder = kOwnPid;
  machine_.healthy = true;
  EXPECT_TRUE(wait().has_value());
  EXPECT_EQ(machine_.health_probes, 1);
}

TEST_F(ReadinessTest, AnotherProgramsListenerIsNeverProbedAndIsNamedAtTheDeadline) {
  machine_.holder = 4242;
  machine_.healthy = true;
  auto start = clock_.monotonic_now();
  EXPECT_EQ(wait().error(), "port 8770 is held by another program (process 4242); close it and start Brelvix again");
  EXPECT_EQ(machine_.health_probes, 0);
  EXPECT_GE(clock_.monotonic_now() - start, seconds(15));
  EXPECT_LT(clock_.monotonic_now() - start, seconds(16));
}

TEST_F(ReadinessTest, AServerThatNeverAnswersEndsAtTheDeadline) {
  machine_.holder = kOwnPid;
  EXPECT_EQ(wait().error(), "dashboard did not become ready within 15 seconds");
  EXPECT_GE(machine_.health_probes, 140);
}

TEST_F(ReadinessTest, TheServersOutcomeEndsTheWaitAtOnce) {
  struct OutcomeCase {
    std::optional<ServerOutcome> outcome;  // none: the thread ends without sending
    const char* want;
  };
  const OutcomeCase cases[] = {
      {ServerOutcome{ServerFailure{EADDRINUSE, "Address already in use (os error 98)"}},
       "port 8770 is already in use (os error 10048): Address already in use (os error 98)"},
      {ServerOutcome{ServerFailure{std::nullopt, "Windows couldn't provide a secure random session token; refusing to serve."}},
       "dashboard server failed: Windows couldn't provide a secure random session token; refusing to serve."},
      {ServerOutcome{ServerEnded{}}, "dashboard server exited before ready"},
      {std::nullopt, "dashboard server thread stopped"},
  };
  for (const auto& c : cases) {
    auto [sender, receiver] = make_startup_channel();
    if (c.outcome) {
      sender.send(*c.outcome);
    } else {
      OutcomeSender gone = std::move(sender);
    }
    auto start = clock_.monotonic_now();
    EXPECT_EQ(wait_for_dashboard(DASHBOARD_PORT, receiver, machine_.probes()).error(), c.want);
    EXPECT_EQ(clock_.monotonic_now(), start) << c.want;
  }
}

TEST(ServerFailureText, AddressInUseIsKnownByItsNumberOrItsWords) {
  struct FailureCase {
    std::optional<int> os_error;
    const char* text;
    const char* want;
  };
  const FailureCase cases[] = {
      {EADDRINUSE, "in use", "port 7 is already in use (os error 10048): in use"},
      {std::nullopt, "bind: os error 10048", "port 7 is already in use (os error 10048): bind: os error 10048"},
      {std::nullopt, "Address already in use", "port 7 is already in use (os error 10048): Address already in use"},
      {EACCES, "Permission denied (os error 13)", "dashboard server failed: Permission denied (os error 13)"},
      {std::nullopt, "couldn't listen on 127.0.0.1:7", "dashboard server failed: couldn't listen on 127.0.0.1:7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe_server_failure(7, ServerFailure{c.os_error, c.text}), c.want) << c.text;
  }
}

TEST(ReadyAnswer, NeedsTwoHundredAndLowerCaseOk) {
  EXPECT_TRUE(is_ready_answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"));
  EXPECT_FALSE(is_ready_answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"));
  EXPECT_FALSE(is_ready_answer("HTTP/1.1 404 Not Found\r\n\r\nok"));
  EXPECT_FALSE(is_ready_answer(""));
}

TEST(HealthProbe, AsksHealthOverLoopback) {
  testing::FakeService dashboard;
  dashboard.on("GET", "/health", testing::FakeResponse{.status = 200, .body = "ok", .content_type = "text/plain"});
  auto port = static_cast<uint16_t>(std::stoi(dashboard.base_url().substr(dashboard.base_url().rfind(':') + 1)));
  EXPECT_TRUE(dashboard_answers_health(port));
  EXPECT_EQ(dashboard.count("GET", "/health"), 1u);
  EXPECT_FALSE(dashboard_answers_health(testing::free_loopback_port()));
}

}  // namespace
}  // namespace brelvix::desktop
