/*
 * Walks stargates breadth-first with a queue of systems and their jump counts. One walk collects
 * all distances up to a limit, the other stops as soon as it meets its target.
 */
#include "domain/chain/gate_walks.hpp"

#include <deque>
#include <unordered_set>
#include <utility>

namespace brelvix::domain {

std::unordered_map<int64_t, int32_t> chain_gate_bfs(const StarMap& map, int64_t start, int32_t limit) {
  std::unordered_map<int64_t, int32_t> distance{{start, 0}};
  std::deque<std::pair<int64_t, int32_t>> queue{{start, 0}};
  while (!queue.empty()) {
    auto [at, d] = queue.front();
    queue.pop_front();
    if (d >= limit) continue;
    for (int64_t next : map.neighbours(at)) {
      // The first arrival is by the fewest jumps, so later ones are ignored and each system is
      // queued once.
      if (distance.try_emplace(next, d + 1).second) queue.emplace_back(next, d + 1);
    }
  }
  return distance;
}

GateDistance gate_distance_within(const StarMap& map, int64_t from, int64_t to, int32_t limit) {
  if (from == to) return {true, 0};
  std::unordered_set<int64_t> reached{from};
  std::deque<std::pair<int64_t, int32_t>> queue{{from, 0}};
  while (!queue.empty()) {
    auto [at, d] = queue.front();
    queue.pop_front();
    // Breadth-first: everything still queued is at least this far.
    if (d >= limit) return {};
    for (int64_t next : map.neighbours(at)) {
      if (!reached.insert(next).second) continue;
      // Checked on discovery, so with a limit of 2 a target two jumps away is found from a system
      // at distance 1.
      if (next == to) return {true, d + 1};
      queue.emplace_back(next, d + 1);
    }
  }
  return {};
}

}  // namespace brelvix::domain
