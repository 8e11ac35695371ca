// The walks over the installed universe's gate network that the screens and scans ask for by
// system id: jump depths from several starts, high-security jump counts and reach, and the
// jump rings around a system. All read the shared network; none reports an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "app/readmodel/gate_graph.hpp"

namespace brelvix::app {

struct RingJumps {
  int32_t highsec_jumps = 0;  // high-security jumps from the start to the edge of its area
  int32_t outer_jumps = 0;    // jumps from that edge to the system
  friend bool operator==(const RingJumps&, const RingJumps&) = default;
};
using HighsecReach = std::unordered_map<int64_t, RingJumps>;

// Each start above 0, once, to its depths over the full network.
std::unordered_map<int64_t, JumpDepths> systems_within_jumps(std::span<const int64_t> starts, int32_t limit);

// Jumps of the shortest route through high-security systems only; none without one.
std::optional<uint32_t> highsec_jumps_between(int64_t start, int64_t goal);

JumpDepths highsec_systems_within(int64_t start, int32_t limit);

// Every system reachable through any gates, with its rings around the start's high-security
// area.
HighsecReach highsec_jump_rings(int64_t start);

}  // namespace brelvix::app
