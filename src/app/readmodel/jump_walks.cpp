/*
 * Answers each question by taking the shared network once and walking either its full graph or its
 * high-security one. The pointer is held for the whole walk, so the graphs stay alive even if the
 * cache moves on to a new file. Without a network the answers are empty.
 */
#include "app/readmodel/jump_walks.hpp"

#include <algorithm>
#include <vector>

#include "app/readmodel/gate_network.hpp"

namespace brelvix::app {
namespace {

// The member order is the sort order: {2, 30} comes before {3, 10}, and {2, 10} before {2, 30}.
struct Claim {
  int32_t highsec_jumps;
  int64_t system;
  auto operator<=>(const Claim&) const = default;
};

std::vector<int64_t> systems_in_order(std::vector<Claim> claims) {
  std::ranges::sort(claims);
  std::vector<int64_t> systems;
  systems.reserve(claims.size());
  for (const Claim& claim : claims) systems.push_back(claim.system);
  return systems;
}

}  // namespace

std::unordered_map<int64_t, JumpDepths> systems_within_jumps(std::span<const int64_t> starts, int32_t limit) {
  std::unordered_map<int64_t, JumpDepths> result;
  if (std::ranges::none_of(starts, [](int64_t id) { return id > 0; })) return result;
  auto network = shared_gate_network();
  if (!network) return result;
  for (int64_t start : starts) {
    // A repeated start would give the same depths, so it is walked once.
    if (start <= 0 || result.contains(start)) continue;
    result.emplace(start, bfs_jump_depths(network->graph, start, limit));
  }
  return result;
}

std::optional<uint32_t> highsec_jumps_between(int64_t start, int64_t goal) {
  if (start < 1 || goal < 1) return std::nullopt;
  auto network = shared_gate_network();
  if (!network || !network->highsec) return std::nullopt;
  auto path = gate_path(network->highsec_graph, start, goal);
  if (!path) return std::nullopt;
  // The path holds both ends: three systems are two jumps, and a start equal to the goal gives 0.
  return static_cast<uint32_t>(path->size() - 1);
}

JumpDepths highsec_systems_within(int64_t start, int32_t limit) {
  auto network = shared_gate_network();
  if (!network) return {};
  return bfs_jump_depths(network->highsec_graph, start, limit);
}

HighsecReach highsec_jump_rings(int64_t start) {
  auto network = shared_gate_network();
  if (!network) return {};
  HighsecReach reach;
  std::vector<Claim> claims;
  // A start outside high security has no neighbours in this graph, so its area is itself alone and
  // the rings grow from there.
  for (const auto& [system, depth] : bfs_jump_depths(network->highsec_graph, start, NO_DEPTH_LIMIT)) {
    reach.emplace(system, RingJumps{depth, 0});
    claims.push_back({depth, system});
  }
  // Each ring is claimed by the frontier system with the fewest high-security jumps, ties to
  // the lowest id, so the answer does not depend on hash order.
  std::vector<int64_t> frontier = systems_in_order(std::move(claims));
  for (int32_t ring = 1; !frontier.empty(); ++ring) {
    std::vector<Claim> added;
    for (int64_t system : frontier) {
      int32_t highsec_jumps = reach.at(system).highsec_jumps;
      auto it = network->graph.find(system);
      if (it == network->graph.end()) continue;
      for (int64_t next : it->second) {
        // The first claim stands. If systems at 2 and 5 high-security jumps both border a new one,
        // the sorted frontier reaches it from the first and it gets {2, 1}. A nearer ring still
        // wins over fewer high-security jumps, and as no system is added twice the frontier runs
        // empty.
        if (reach.try_emplace(next, RingJumps{highsec_jumps, ring}).second) added.push_back({highsec_jumps, next});
      }
    }
    frontier = systems_in_order(std::move(added));
  }
  return reach;
}

}  // namespace brelvix::app
