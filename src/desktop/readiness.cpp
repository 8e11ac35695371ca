/*
 * Polls until this process's own server answers, or explains why it didn't. Each round reads the
 * start-up channel, then compares the port's owner with this process, then asks for health. A
 * server that has ended stops the wait at once; otherwise the deadline does, and the last checks
 * pick the most telling sentence. The machine is reached through ReadinessProbes.
 */
#include "desktop/readiness.hpp"

#include <fmt/format.h>

#include "base/clock.hpp"
#include "base/text.hpp"
#include "desktop/server_thread.hpp"
#include "platform/listener_owner.hpp"
#include "platform/loopback_request.hpp"
#include "platform/process.hpp"

namespace brelvix::desktop {
namespace {

constexpr platform::LoopbackTimeouts HEALTH_TIMEOUTS{std::chrono::milliseconds(300), std::chrono::milliseconds(500)};

// The sentence for an outcome that arrived before readiness; none while the server runs.
std::optional<std::string> early_end(uint16_t port, const OutcomeReceiver& outcomes) {
  ServerOutcome outcome;
  switch (outcomes.try_receive(outcome)) {
    case ChannelLook::Empty:
      return std::nullopt;
    case ChannelLook::SenderGone:
      return "dashboard server thread stopped";
    case ChannelLook::Received:
      break;
  }
  if (const auto* failure = std::get_if<ServerFailure>(&outcome)) return describe_server_failure(port, *failure);
  return "dashboard server exited before ready";
}

}  // namespace

// The process id is read once here and stays fixed for the wait.
ReadinessProbes system_readiness_probes() {
  return ReadinessProbes{platform::find_listening_pid, dashboard_answers_health, platform::current_process_id()};
}

// The search is case-sensitive: "HTTP/1.1 200 OK" alone is not ready, since the lower-case "ok"
// must come from elsewhere in the answer, such as the body.
bool is_ready_answer(std::string_view answer) {
  return answer.find("200") != std::string_view::npos && answer.find("ok") != std::string_view::npos;
}

bool dashboard_answers_health(uint16_t port) {
  // "Connection: close" asks the server to end the connection after its answer, so the reader
  // needn't work out the body's length.
  auto request = fmt::format("GET /health HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nConnection: close\r\n\r\n", port);
  auto answer = platform::loopback_request(port, request, HEALTH_TIMEOUTS);
  return answer && base::is_valid_utf8(*answer) && is_ready_answer(*answer);
}

std::expected<void, std::string> wait_for_dashboard(uint16_t port, const OutcomeReceiver& outcomes,
                                                    const ReadinessProbes& probes) {
  auto& clock = base::clock();
  // Measured on the monotonic clock, so a change of the system time neither shortens nor stretches
  // the wait.
  auto deadline = clock.monotonic_now() + READINESS_DEADLINE;
  for (;;) {
    if (auto ended = early_end(port, outcomes)) return std::unexpected(*ended);
    // Another program's listener is never talked to: it could be anything.
    if (probes.listener_owner(port) == probes.own_pid && probes.health_ok(port)) return {};
    // Tested after the probes, so at least one full round runs, and a server that turns ready in
    // the last round still counts.
    if (clock.monotonic_now() >= deadline) break;
    clock.sleep_for(READINESS_PAUSE);
  }
  // The server may have failed during the last probes; its own error says more than the sentences
  // below.
  ServerOutcome outcome;
  if (outcomes.try_receive(outcome) == ChannelLook::Received) {
    if (const auto* failure = std::get_if<ServerFailure>(&outcome)) {
      return std::unexpected(describe_server_failure(port, *failure));
    }
  }
  // With no listener found the holder is empty, and the general time-out sentence is used.
  if (auto holder = probes.listener_owner(port); holder && *holder != probes.own_pid) {
    return std::unexpected(fmt::format(
        "port {} is held by another program (process {}); close it and start Brelvix again", port, *holder));
  }
  return std::unexpected(std::string("dashboard did not become ready within 15 seconds"));
}

}  // namespace brelvix::desktop
