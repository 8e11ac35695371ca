/*
 * Tests the graph functions on hand-built gate maps, without a database: breadth-first depths,
 * shortest paths and cutting a graph down to a set of systems. A five-system graph pins exact
 * results, and a long chain drives the walks past their system cap.
 */
#include "app/readmodel/gate_graph.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using Path = std::vector<int64_t>;

// 1 - 2 - 3 - 4, and 2 - 5 - 4.
GateGraph small_graph() { return {{1, {2}}, {2, {1, 3, 5}}, {3, {2, 4}}, {4, {3, 5}}, {5, {2, 4}}}; }

// Links run both ways, as in a real gate map. From one end a walk gains a single system per jump,
// so it passes the cap slowly.
GateGraph chain(int64_t length) {
  GateGraph graph;
  for (int64_t i = 1; i < length; ++i) {
    graph[i].push_back(i + 1);
    graph[i + 1].push_back(i);
  }
  return graph;
}

struct DepthCase {
  int64_t start;
  int32_t limit;
  JumpDepths want;
};

// A negative limit acts like 0, and a start the graph does not know still yields itself at depth
// 0.
TEST(BfsJumpDepths, WalksUpToTheLimit) {
  const DepthCase cases[] = {
      {1, 0, {{1, 0}}},
      {1, -3, {{1, 0}}},
      {1, 1, {{1, 0}, {2, 1}}},
      {1, NO_DEPTH_LIMIT, {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {4, 3}}},
      {99, 5, {{99, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(bfs_jump_depths(small_graph(), c.start, c.limit), c.want) << c.start << "/" << c.limit;
}

TEST(BfsJumpDepths, StopsGrowingPastTheSystemCap) {
  JumpDepths depths = bfs_jump_depths(chain(20000), 1, NO_DEPTH_LIMIT);
  EXPECT_GT(depths.size(), MAX_WALK_SYSTEMS);
  EXPECT_LE(depths.size(), MAX_WALK_SYSTEMS + 2);
}

TEST(GatePath, FindsTheShortestRouteFirstReached) {
  // 1-2-5-4 is equally short; 3 wins because it stands before 5 in the neighbours of 2.
  EXPECT_EQ(gate_path(small_graph(), 1, 4), (Path{1, 2, 3, 4}));
  EXPECT_EQ(gate_path(small_graph(), 1, 2), (Path{1, 2}));
  EXPECT_EQ(gate_path(small_graph(), 7, 7), (Path{7})) << "a start equal to the goal needs no gates";
  EXPECT_EQ(gate_path(small_graph(), 7, 1), std::nullopt);
  EXPECT_EQ(gate_path(small_graph(), 1, 7), std::nullopt);
}

TEST(GatePath, GivesUpPastTheSystemCap) {
  // A route exists here, so an empty result can also mean the search hit its cap.
  EXPECT_EQ(gate_path(chain(20000), 1, 20000), std::nullopt);
  EXPECT_EQ(gate_path(chain(20000), 1, 500)->size(), 500u);
}

TEST(FilterGraphToSystems, KeepsOnlyTheSetInOrder) {
  GateGraph kept = filter_graph_to_systems(small_graph(), {1, 2, 5});
  EXPECT_EQ(kept, (GateGraph{{1, {2}}, {2, {1, 5}}, {5, {2}}}));
  // 1 and 3 share no gate, yet both stay, with empty neighbour lists.
  EXPECT_EQ(filter_graph_to_systems(small_graph(), {1, 3}), (GateGraph{{1, {}}, {3, {}}}));
}

}  // namespace
}  // namespace brelvix::app
