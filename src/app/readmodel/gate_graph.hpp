// The stargate network as a graph and the breadth-first walks over it: jump depths from a
// start, the shortest gate path, and the restriction of the graph to a set of systems (high
// security). Pure functions on what they are given, apart from the two loaders, which read
// the universe database's `gates` and `systems` tables on the caller's connection.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace brelvix::app {

// System to the systems a gate joins it to, in the order the gate rows were read. A system
// without gates has no entry; the walks treat that as no neighbours.
using GateGraph = std::unordered_map<int64_t, std::vector<int64_t>>;
// System to its jump count from the start; the start is 0.
using JumpDepths = std::unordered_map<int64_t, int32_t>;
using SystemIds = std::unordered_set<int64_t>;

// A walk that knows more systems than this stops growing.
inline constexpr size_t MAX_WALK_SYSTEMS = 12000;
inline constexpr int32_t NO_DEPTH_LIMIT = std::numeric_limits<int32_t>::max();
// Security at or above this, as the database compares it, is high security.
inline constexpr double HIGHSEC_MIN_SECURITY = 0.45;

// Both directions of every gate row; empty when the rows can't be read, partial when a step
// fails part-way.
GateGraph load_gate_graph(SQLite::Database& db);

// The high-security systems; none when the statement can't be prepared.
std::optional<SystemIds> collect_highsec_ids(SQLite::Database& db);

// The graph with only the systems of the set, as keys and as neighbours.
GateGraph filter_graph_to_systems(const GateGraph& graph, const SystemIds& systems);

// Every system within `limit` jumps (a limit of 0 or less gives the start alone).
JumpDepths bfs_jump_depths(const GateGraph& graph, int64_t start, int32_t limit);

// The shortest path from start to goal, both included; none when there is no path or the
// walk passes the system cap. A start equal to the goal is its own path.
std::optional<std::vector<int64_t>> gate_path(const GateGraph& graph, int64_t start, int64_t goal);

}  // namespace brelvix::app
