// Class labels, the wormhole-space test and the stargate walks.
#include <gtest/gtest.h>

#include "domain/chain/gate_walks.hpp"
#include "domain/chain/map_fixture.hpp"
#include "domain/chain/star_map.hpp"

namespace brelvix::domain {
namespace {

using testing::add_gate;
using testing::add_gate_line;

struct SystemLabelCase {
  std::optional<int32_t> wh_class;
  double security;
  const char* want;
};
// Only wormhole classes and 25 override security. Class 19 at -1.0 reads Null-sec and class 24 at
// 0.1 reads Low-sec, both by security. High-sec starts at 0.45, so 0.449 is Low-sec, and anything
// above zero stays Low-sec, even 0.0337, which would round to 0.0.
constexpr SystemLabelCase kSystemLabels[] = {
    {19, -1.0, "Null-sec"}, {7, 0.6, "High-sec"},  {25, 0.5, "Pochven"}, {3, -1.0, "C3"},
    {12, -1.0, "Thera"},    {13, -1.0, "C13"},     {18, -1.0, "Drifter"}, {std::nullopt, 0.45, "High-sec"},
    {std::nullopt, 0.449, "Low-sec"}, {std::nullopt, 0.05, "Low-sec"}, {std::nullopt, 0.049, "Low-sec"},
    {std::nullopt, 0.0337, "Low-sec"}, {std::nullopt, 0.0, "Null-sec"},
    {9, 0.9, "High-sec"},   {24, 0.1, "Low-sec"},  {0, -0.2, "Null-sec"},
};

TEST(SystemClassLabel, WormholeSpaceAndPochvenByClassTheRestBySecurity) {
  for (const auto& c : kSystemLabels) {
    StarSystem system{1, "X", 0, 0, "", c.security, c.wh_class};
    // The -99 only makes an absent class readable in a failure message; it is never passed to the
    // function.
    EXPECT_EQ(system_class_label(system), c.want) << c.wh_class.value_or(-99) << " " << c.security;
  }
}

struct TargetLabelCase {
  std::optional<int32_t> target;
  const char* want;
};
// A hole's target has no security to go by, so here class 8 itself gives Low-sec and 21 gives
// Abyssal. Numbers without a name, such as 0, 24 or -3, are written out, and a missing target gets
// its own text.
constexpr TargetLabelCase kTargetLabels[] = {
    {std::nullopt, "unknown (exit side)"}, {24, "class 24"}, {0, "class 0"}, {-3, "class -3"}, {26, "class 26"},
    {1, "C1"}, {8, "Low-sec"}, {21, "Abyssal"}, {25, "Pochven"},
};

TEST(WhClassLabel, NamesTheTargetClassOrSaysItsNumber) {
  for (const auto& c : kTargetLabels) {
    WhType type{"B274", 1, c.target, {}, {}, {}};
    EXPECT_EQ(wh_class_label(type), c.want) << c.target.value_or(-99);
  }
}

TEST(IsWormholeSystem, ClassesOneToSixAndTwelveToEighteen) {
  // The values sit on the edges of the two ranges, with 7, 11 and 19 just outside them. Pochven's
  // 25 and a missing class don't count as wormhole space either.
  for (int32_t yes : {1, 6, 12, 13, 18}) EXPECT_TRUE(is_wormhole_system({1, "", 0, 0, "", 0, yes})) << yes;
  for (int32_t no : {7, 11, 19, 25, 0}) EXPECT_FALSE(is_wormhole_system({1, "", 0, 0, "", 0, no})) << no;
  EXPECT_FALSE(is_wormhole_system({1, "", 0, 0, "", 0, std::nullopt}));
}

TEST(StarMapLookups, UnknownIdsGiveNothing) {
  StarMap map;
  testing::add_system(map, 5, 0.5);
  map.wh_types["K162"] = WhType{"K162", 30583, {}, {}, {}, {}};
  EXPECT_EQ(map.system(5)->name, "S5");
  EXPECT_EQ(map.system(6), nullptr);
  EXPECT_NE(map.wh_type("K162"), nullptr);
  // Codes are matched with their case, so a lower-case code finds nothing.
  EXPECT_EQ(map.wh_type("k162"), nullptr);
  EXPECT_TRUE(map.neighbours(5).empty());
}

TEST(ChainGateBfs, LimitZeroOrUnknownStartGivesTheStartAlone) {
  StarMap map;
  add_gate_line(map, 1, 4);
  using Result = std::unordered_map<int64_t, int32_t>;
  EXPECT_EQ(chain_gate_bfs(map, 1, 0), (Result{{1, 0}}));
  // The start is reported at distance 0 even when the map doesn't know it, so a result with one
  // entry doesn't prove that the system exists.
  EXPECT_EQ(chain_gate_bfs(map, 99, 5), (Result{{99, 0}}));
  EXPECT_EQ(chain_gate_bfs(map, 1, 2), (Result{{1, 0}, {2, 1}, {3, 2}}));
}

TEST(ChainGateBfs, EachSystemAtItsFewestJumps) {
  StarMap map;
  add_gate_line(map, 1, 5);
  add_gate(map, 1, 5);  // a ring: 4 is two jumps away either way round
  auto reached = chain_gate_bfs(map, 1, 10);
  // The size is read before the [] look-ups below, because those would add a missing key with the
  // value 0.
  EXPECT_EQ(reached.size(), 5u);
  EXPECT_EQ(reached[5], 1);
  EXPECT_EQ(reached[4], 2);
  EXPECT_EQ(reached[3], 2);
}

struct DistanceCase {
  int64_t from, to;
  int32_t limit;
  bool found;
  int32_t jumps;
};
// The limit is inclusive: 1 to 4 takes three jumps, so limit 2 fails and limit 3 succeeds. A
// system is at distance 0 from itself whatever the limit, even with -1 and an id the map lacks.
constexpr DistanceCase kDistances[] = {
    {1, 4, 2, false, 0}, {1, 4, 3, true, 3}, {4, 1, 3, true, 3}, {2, 2, 0, true, 0},
    {7, 7, -1, true, 0}, {1, 99, 50, false, 0}, {99, 1, 50, false, 0}, {1, 2, 0, false, 0},
};

TEST(GateDistanceWithin, FoundOnlyWithinTheLimit) {
  StarMap map;
  add_gate_line(map, 1, 4);
  for (const auto& c : kDistances) {
    GateDistance got = gate_distance_within(map, c.from, c.to, c.limit);
    EXPECT_EQ(got.found, c.found) << c.from << "->" << c.to << " limit " << c.limit;
    // The jump count is only compared when a path was found; these rows fix no value for it
    // otherwise.
    if (c.found) {
      EXPECT_EQ(got.jumps, c.jumps) << c.from << "->" << c.to;
    }
  }
}

TEST(GateDistanceWithin, CountsTheFewestJumpsWhateverTheOrder) {
  StarMap map;
  add_gate_line(map, 1, 6);
  add_gate(map, 1, 6);
  // The added gate closes a ring of six. From 2 to 6 the way through 1 takes two jumps instead of
  // four, and 6 and 3 lie opposite each other, three jumps apart both ways.
  EXPECT_EQ(gate_distance_within(map, 2, 6, 10).jumps, 2);
  EXPECT_EQ(gate_distance_within(map, 6, 3, 10).jumps, 3);
}

}  // namespace
}  // namespace brelvix::domain
