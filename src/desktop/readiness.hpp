// Start-up's wait for its own dashboard server: at most 15 seconds of rounds, each looking at
// the server's outcome, then at who holds the port, and only when this process does, asking
// /health. The answer is the sentence that ends start-up when the server never got ready.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/startup_channel.hpp"

namespace brelvix::desktop {

inline constexpr std::chrono::seconds READINESS_DEADLINE{15};
inline constexpr std::chrono::milliseconds READINESS_PAUSE{100};

// What the probe asks of the machine; tests hand in their own.
struct ReadinessProbes {
  std::function<std::optional<uint32_t>(uint16_t port)> listener_owner;
  std::function<bool(uint16_t port)> health_ok;
  uint32_t own_pid = 0;
};

// The real ones: /proc for the owner, a bounded GET /health over loopback, this process.
ReadinessProbes system_readiness_probes();

// Ready when the whole answer holds "200" and "ok".
bool is_ready_answer(std::string_view answer);

// Connect 300 ms, read and write 500 ms each.
bool dashboard_answers_health(uint16_t port);

std::expected<void, std::string> wait_for_dashboard(uint16_t port, const OutcomeReceiver& outcomes,
                                                    const ReadinessProbes& probes);

}  // namespace brelvix::desktop
