// Breadth-first walks over the stargates of a star map: every system within a jump limit, and
// the fewest jumps between two systems. A system the map does not list is walked like any
// other as long as it has gates.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "domain/chain/star_map.hpp"

namespace brelvix::domain {

// Every system reachable from `start` in at most `limit` jumps, with its fewest jumps; the
// start itself is always there with 0.
std::unordered_map<int64_t, int32_t> chain_gate_bfs(const StarMap& map, int64_t start, int32_t limit);

struct GateDistance {
  bool found = false;
  // The fewest jumps; meaningless when not found.
  int32_t jumps = 0;
};

// Stops at the target or once every system still queued is at the limit.
GateDistance gate_distance_within(const StarMap& map, int64_t from, int64_t to, int32_t limit);

}  // namespace brelvix::domain
