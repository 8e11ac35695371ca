#include "domain/chain/gate_walks.hpp"

#include <deque>

namespace brelvix::domain {

std::unordered_map<int64_t, int32_t> chain_gate_bfs(const StarMap& map, int64_t start, int32_t limit) {
  std::unordered_map<int64_t, int32_t> distance{{start, 0}};
  std::deque<int64_t> queue{start};
  while (!queue.empty()) {
    int64_t at = queue.front();
    queue.pop_front();
    int32_t d = distance[at];
    if (d >= limit) continue;
    for (int64_t next : map.neighbours(at)) {
      if (distance.try_emplace(next, d + 1).second) queue.push_back(next);
    }
  }
  return distance;
}

GateDistance gate_distance_within(const StarMap& map, int64_t from, int64_t to, int32_t limit) {
  if (from == to) return {true, 0};
  std::unordered_map<int64_t, int32_t> distance{{from, 0}};
  std::deque<int64_t> queue{from};
  while (!queue.empty()) {
    int64_t at = queue.front();
    queue.pop_front();
    int32_t d = distance[at];
    // Breadth-first: everything still queued is at least this far.
    if (d >= limit) return {};
    for (int64_t next : map.neighbours(at)) {
      if (!distance.try_emplace(next, d + 1).second) continue;
      if (next == to) return {true, d + 1};
      queue.push_back(next);
    }
  }
  return {};
}

}  // namespace brelvix::domain
