// The way out of wormhole space with its bookmark names, and the routes to the trade hubs
// with the first hazard on the way.
#include <gtest/gtest.h>

#include "domain/chain/hub_routes.hpp"
#include "domain/chain/map_fixture.hpp"
#include "domain/chain/way_out.hpp"

namespace brelvix::domain {
namespace {

using testing::add_gate;
using testing::add_gate_line;
using testing::add_system;
using testing::link;

class ChainRoutes : public ::testing::Test {
 protected:
  ChainRoutes() {
    add_system(map, 1, -1, 3, "J100001");
    add_system(map, 2, -1, 5, "J100002");
    add_system(map, 3, 0.7, std::nullopt, "Hikkoken");
    add_system(map, 4, 0.8, std::nullopt, "Niyabainen");
    add_system(map, 5, 0.6, std::nullopt, "Tunttaras");
    add_system(map, 6, 0.3, std::nullopt, "Amamake");
    add_system(map, 10, 0.9, std::nullopt, "Jita");
    add_gate_line(map, 4, 10);  // 4 to 10: six jumps
    add_gate(map, 3, 10);
  }
  static WhChain chain(int64_t root, std::vector<WhLink> links) { return walk_wh_chain(root, links, 0); }
  std::vector<HubRoute> routes(const WhChain& walked, int64_t start, std::vector<HubTarget> targets,
                               std::optional<double> ship_mass = std::nullopt,
                               const std::unordered_map<LinkKey, double, LinkKeyHash>& jump_mass = {}) {
    return chain_route_hazards(walked, start, map, targets, ship_mass, jump_mass);
  }
  StarMap map;
};

TEST_F(ChainRoutes, WayOutPrefersTheNearestThenTheSafestExit) {
  struct Case {
    const char* what;
    std::vector<WhLink> links;
    int64_t want;
  };
  const Case cases[] = {
      {"high-sec beats low-sec at one link", {link(1, 6), link(1, 4)}, 4},
      {"two high-sec: the smaller id", {link(1, 5), link(1, 4)}, 4},
      {"nearer low-sec beats farther high-sec", {link(1, 6), link(1, 2), link(2, 4)}, 6},
  };
  for (const auto& c : cases) {
    auto route = chain_exit_routes(chain(1, c.links), 1, map);
    ASSERT_TRUE(route) << c.what;
    EXPECT_EQ(route->exit, c.want) << c.what;
  }
}

TEST_F(ChainRoutes, WayOutHopsCarryBookmarkNames) {
  WhLink last = link(1, 4);
  last.eol_at = 500;
  WhLink first = link(1, 2);
  first.critical = true;
  auto route = chain_exit_routes(chain(2, {first, last}), 2, map);
  ASSERT_TRUE(route);
  ASSERT_EQ(route->hops.size(), 2u);
  EXPECT_EQ(route->hops[0].bookmark, "*2 HS crit");
  EXPECT_EQ(route->hops[0].to_name, "J100001");
  EXPECT_EQ(route->hops[1].bookmark, "*1 HS EOL");
  EXPECT_EQ(route->hops[1].from, 1);
  EXPECT_EQ(exit_path_text(*route), "*2 HS crit → *1 HS EOL");

  auto one_hop = chain_exit_routes(chain(1, {link(1, 6)}), 1, map);
  ASSERT_EQ(one_hop->hops.size(), 1u);
  EXPECT_EQ(one_hop->hops[0].bookmark, "*1 LS");
}

TEST_F(ChainRoutes, NoWayOutFromKnownSpaceOutsideTheChainOrWithoutAnExit) {
  WhChain walked = chain(1, {link(1, 4)});
  EXPECT_FALSE(chain_exit_routes(walked, 4, map));
  EXPECT_FALSE(chain_exit_routes(walked, 2, map));
  EXPECT_FALSE(chain_exit_routes(chain(1, {link(1, 2)}), 1, map));
  EXPECT_FALSE(chain_exit_routes(chain(1, {link(1, 99)}), 1, map)) << "unknown systems are no exit";
}

TEST_F(ChainRoutes, WayOutCrossesKeptSides) {
  WhLink gone = link(1, 4);
  gone.mark_gone();
  auto route = chain_exit_routes(chain(1, {gone}), 1, map);
  ASSERT_TRUE(route);
  EXPECT_EQ(route->exit, 4);
  EXPECT_TRUE(routes(chain(1, {gone}), 1, {{"Jita", 10, 60003760}}).empty());
}

TEST(ExitHopLabel, BookmarkElseTargetElseNextHole) {
  EXPECT_EQ(exit_hop_label({"*1 HS", "Jita", 1, 2}), "*1 HS");
  EXPECT_EQ(exit_hop_label({"", "Jita", 1, 2}), "to Jita");
  EXPECT_EQ(exit_hop_label({"", "", 1, 2}), "next hole");
}

TEST_F(ChainRoutes, LongerCleanRouteBeatsAShorterOneThroughACriticalHole) {
  WhLink critical = link(1, 2);
  critical.critical = true;
  auto found = routes(chain(1, {link(1, 4), critical, link(2, 3)}), 1, {{"Jita", 10, 60003760}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].exit, 4);
  EXPECT_EQ(found[0].wormhole_jumps, 1);
  EXPECT_EQ(found[0].gate_jumps, 6);
  EXPECT_EQ(found[0].hazard, "");

  // Without the clean way, the hazard of the first bad hole is kept.
  auto only_critical = routes(chain(1, {critical, link(2, 3)}), 1, {{"Jita", 10, 60003760}});
  ASSERT_EQ(only_critical.size(), 1u);
  EXPECT_EQ(only_critical[0].exit, 3);
  EXPECT_EQ(only_critical[0].hazard, "critical");
}

TEST_F(ChainRoutes, HazardWordOfALink) {
  struct Case {
    const char* what;
    bool critical;
    bool eol;
    const char* note;
    std::optional<double> ship_mass;
    const char* want;
  };
  const Case cases[] = {
      {"critical and end of life", true, true, "", std::nullopt, "critical"},
      {"probably collapsed wins", true, false, "probably-collapsed", std::nullopt, "probably collapsed"},
      {"end of life", false, true, "", std::nullopt, "end of life"},
      {"too heavy", false, false, "", 3e8, "ship does not fit"},
      {"fits exactly", false, false, "", 2e8, ""},
      {"mass unknown", false, false, "", std::nullopt, ""},
      {"massless ship", false, false, "", 0.0, ""},
  };
  for (const auto& c : cases) {
    WhLink hole = link(1, 4);
    hole.critical = c.critical;
    if (c.eol) hole.eol_at = 100;
    hole.note = c.note;
    auto found = routes(chain(1, {hole}), 1, {{"Niyabainen", 4, 1}}, c.ship_mass, {{hole.key(), 2e8}});
    ASSERT_EQ(found.size(), 1u) << c.what;
    EXPECT_EQ(found[0].hazard, c.want) << c.what;
  }
}

TEST_F(ChainRoutes, TargetsBeyondTwoHundredGateJumpsAreMissing) {
  add_gate(map, 4, 2000);
  add_gate_line(map, 2000, 2200);  // 4 to 2199: 200 jumps, to 2200: 201
  for (int64_t id : {2199, 2200}) add_system(map, id, 0.9);
  auto found = routes(chain(1, {link(1, 4)}), 1, {{"Far", 2200, 1}, {"Edge", 2199, 2}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "Edge");
  EXPECT_EQ(found[0].gate_jumps, 200);
}

TEST_F(ChainRoutes, RoutesSortedCleanFirstThenShorterThenByName) {
  add_system(map, 30, 0.9, std::nullopt, "Isolated");  // no gates
  WhLink eol = link(1, 3);
  eol.eol_at = 100;
  WhLink eol_isolated = link(1, 30);
  eol_isolated.eol_at = 100;
  // From 1: 4 is clean one link out; 3 and 30 only behind end-of-life holes, and 3 is also
  // reached cleanly through the gates from 4.
  auto found = routes(chain(1, {link(1, 4), eol, eol_isolated}), 1,
                      {{"Isolated", 30, 5}, {"Hikkoken", 3, 1}, {"Jita", 10, 2}, {"Tunttaras", 5, 3},
                       {"Niyabainen", 4, 4}});
  std::vector<std::string> names;
  for (const auto& route : found) names.push_back(route.name + ":" + route.hazard);
  EXPECT_EQ(names, (std::vector<std::string>{"Niyabainen:", "Tunttaras:", "Jita:", "Hikkoken:",
                                             "Isolated:end of life"}));
  EXPECT_EQ(found[1].gate_jumps, 1);
  EXPECT_TRUE(routes(chain(1, {link(1, 4)}), 2, {{"Jita", 10, 2}}).empty()) << "start outside the chain";
}

TEST(ChainRouteHubs, TheFiveTradeHubsBySystemName) {
  ASSERT_EQ(CHAIN_ROUTE_HUBS.size(), 5u);
  EXPECT_EQ(CHAIN_ROUTE_HUBS[0].name, "Jita");
  EXPECT_EQ(CHAIN_ROUTE_HUBS[0].system, 30000142);
  EXPECT_EQ(CHAIN_ROUTE_HUBS[4].name, "Hek");
  EXPECT_EQ(CHAIN_ROUTE_HUBS[4].station, 60005686);
}

}  // namespace
}  // namespace brelvix::domain
