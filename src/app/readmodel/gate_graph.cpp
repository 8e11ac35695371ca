/*
 * Loads the gate links into an in-memory adjacency map and walks it breadth first, either for jump
 * counts from one system or for a shortest path between two. To keep a walk within high security,
 * the ids from collect_highsec_ids go to filter_graph_to_systems, and the walk gets the reduced
 * graph. Database errors are caught in the two loaders; the walks touch memory only.
 */
#include "app/readmodel/gate_graph.hpp"

#include <algorithm>
#include <deque>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"

namespace brelvix::app {
namespace {

// Returns a reference, so a system without an entry needs an empty list that outlives the call.
const std::vector<int64_t>& neighbours_of(const GateGraph& graph, int64_t system) {
  static const std::vector<int64_t> none;
  auto it = graph.find(system);
  return it == graph.end() ? none : it->second;
}

}  // namespace

// A database error ends the read without a report: the graph keeps the links added before it,
// possibly none.
GateGraph load_gate_graph(SQLite::Database& db) {
  GateGraph graph;
  try {
    SQLite::Statement query(db, "SELECT a, b FROM gates");
    for_each_row(query, [&](const SQLite::Statement& row) {
      auto a = column_integer(row, 0);
      auto b = column_integer(row, 1);
      if (!a || !b) return;
      // One row serves both directions: (1, 2) makes 2 a neighbour of 1 and 1 a neighbour of 2.
      graph[*a].push_back(*b);
      graph[*b].push_back(*a);
    });
  } catch (const std::exception&) {
  }
  return graph;
}

std::optional<SystemIds> collect_highsec_ids(SQLite::Database& db) {
  try {
    SQLite::Statement query(db, "SELECT id FROM systems WHERE security >= ?1");
    query.bind(1, HIGHSEC_MIN_SECURITY);
    SystemIds ids;
    for_each_row(query, [&](const SQLite::Statement& row) {
      if (auto id = column_integer(row, 0)) ids.insert(*id);
    });
    return ids;
  } catch (const std::exception&) {
    // None marks a failed read, and ids gathered before it are dropped; an empty set means that no
    // system qualified.
    return std::nullopt;
  }
}

GateGraph filter_graph_to_systems(const GateGraph& graph, const SystemIds& systems) {
  GateGraph kept;
  for (const auto& [system, neighbours] : graph) {
    if (!systems.contains(system)) continue;
    std::vector<int64_t>& list = kept[system];
    std::ranges::copy_if(neighbours, std::back_inserter(list), [&](int64_t n) { return systems.contains(n); });
  }
  return kept;
}

JumpDepths bfs_jump_depths(const GateGraph& graph, int64_t start, int32_t limit) {
  JumpDepths depths{{start, 0}};
  std::deque<int64_t> queue{start};
  while (!queue.empty()) {
    int64_t system = queue.front();
    queue.pop_front();
    int32_t depth = depths[system];
    // Systems at the limit are recorded but not expanded: on a chain 1-2-3-4 from 1 with limit 2,
    // system 3 gets depth 2 and 4 is absent. The size is tested before expanding, so the map can
    // pass the maximum by one system's neighbours.
    if (depths.size() > MAX_WALK_SYSTEMS || depth >= limit) continue;
    for (int64_t next : neighbours_of(graph, system)) {
      if (depths.try_emplace(next, depth + 1).second) queue.push_back(next);
    }
  }
  return depths;
}

std::optional<std::vector<int64_t>> gate_path(const GateGraph& graph, int64_t start, int64_t goal) {
  // Needed as a case of its own: the start is already in `previous`, so the loop would never
  // discover it as the goal.
  if (start == goal) return std::vector<int64_t>{start};
  // The start is its own predecessor only as a marker: the path walk stops there.
  std::unordered_map<int64_t, int64_t> previous{{start, start}};
  std::deque<int64_t> queue{start};
  while (!queue.empty()) {
    int64_t system = queue.front();
    queue.pop_front();
    // None can thus mean that the walk grew too large, not only that no route exists.
    if (previous.size() > MAX_WALK_SYSTEMS) return std::nullopt;
    for (int64_t next : neighbours_of(graph, system)) {
      if (!previous.try_emplace(next, system).second) continue;
      if (next == goal) {
        std::vector<int64_t> path{goal};
        // Follows the predecessors back from the goal: for the route 1-2-3 it gathers 3, 2, 1,
        // which the reverse puts in travel order.
        for (int64_t at = goal; at != start;) path.push_back(at = previous[at]);
        std::ranges::reverse(path);
        return path;
      }
      queue.push_back(next);
    }
  }
  return std::nullopt;
}

}  // namespace brelvix::app
