// Grouping links into chains, walking and re-rooting them, and the tree layout.
#include <gtest/gtest.h>

#include "domain/chain/chain_graph.hpp"
#include "domain/chain/chain_tree.hpp"
#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

using testing::add_system;
using testing::link;
using Systems = std::vector<std::pair<int64_t, int>>;

std::vector<int64_t> roots(const std::vector<WhChain>& chains) {
  std::vector<int64_t> ids;
  for (const WhChain& chain : chains) ids.push_back(chain.root);
  return ids;
}

TEST(GroupLinks, NothingGivesNoChainAndAPreferredSystemStandsAlone) {
  EXPECT_TRUE(group_links_into_chains({}, 0, {}).empty());
  std::vector<int64_t> preferred{42};
  auto chains = group_links_into_chains({}, 0, preferred);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0].systems, (Systems{{42, 0}}));
  EXPECT_TRUE(chains[0].links.empty());
}

TEST(GroupLinks, RootIsThePreferredSystemElseTheLatestLinksASide) {
  std::vector<WhLink> links{link(1, 2, 500), link(2, 3, 100)};
  std::vector<int64_t> at_c{3};
  auto preferred = group_links_into_chains(links, 0, at_c);
  ASSERT_EQ(preferred.size(), 1u);
  EXPECT_EQ(preferred[0].root, 3);
  EXPECT_EQ(preferred[0].systems, (Systems{{3, 0}, {2, 1}, {1, 2}}));

  auto latest = group_links_into_chains(links, 0, {});
  EXPECT_EQ(latest[0].root, 1);
  // Equal times: the later link in the given order.
  std::vector<WhLink> tied{link(1, 2, 100), link(2, 3, 100)};
  EXPECT_EQ(group_links_into_chains(tied, 0, {})[0].root, 2);
}

TEST(GroupLinks, DropsExpiredLinksAndOrdersPreferredThenBiggerThenSmallerRoot) {
  WhLink expired = link(50, 51);
  expired.first_seen = 0;
  expired.life = 10;
  std::vector<WhLink> links{link(30, 31), link(31, 32), link(10, 11), link(20, 21), expired};
  std::vector<int64_t> preferred{21, 77};
  auto chains = group_links_into_chains(links, 1000, preferred);
  EXPECT_EQ(roots(chains), (std::vector<int64_t>{21, 77, 31, 10}));
  for (const WhChain& chain : chains) EXPECT_FALSE(chain_contains_system(chain, 50));
}

TEST(WalkChain, TriangleHoldsEveryLinkOnce) {
  std::vector<WhLink> links{link(1, 2), link(2, 3), link(1, 3)};
  WhChain chain = walk_wh_chain(1, links, 0);
  EXPECT_EQ(chain.systems, (Systems{{1, 0}, {2, 1}, {3, 1}}));
  ASSERT_EQ(chain.links.size(), 3u);
  EXPECT_EQ(chain.links[0].key(), (LinkKey{1, 2}));
  EXPECT_EQ(chain.links[1].key(), (LinkKey{1, 3}));
  EXPECT_EQ(chain.links[2].key(), (LinkKey{2, 3}));
  EXPECT_TRUE(chain_contains_system(chain, 3));
  EXPECT_FALSE(chain_contains_system(chain, 4));
}

class Rooting : public ::testing::Test {
 protected:
  Rooting() {
    add_system(map, 1, -1, 3);    // C3
    add_system(map, 2, -1, 5);    // C5
    add_system(map, 3, 0.3);      // low-sec
    add_system(map, 4, 0.8);      // high-sec
    add_system(map, 5, 0.6);      // high-sec
    add_system(map, 6, 0.5, 25);  // Pochven
    add_system(map, 7, -0.4);     // null-sec
    add_system(map, 8, 0.0337);   // low-sec, shown 0.1
  }
  WhChain chain_of(std::vector<WhLink> links) { return walk_wh_chain(links.front().a, links, 0); }
  StarMap map;
};

TEST_F(Rooting, SafestKnownSpaceBecomesTheRoot) {
  struct Case {
    const char* what;
    std::vector<WhLink> links;
    int64_t want;
  };
  const Case cases[] = {
      {"all wormhole space", {link(1, 2)}, 1},
      {"high-sec beats low-sec", {link(1, 3), link(1, 4)}, 4},
      {"two high-sec: the smaller id", {link(1, 5), link(1, 4)}, 4},
      {"Pochven after null-sec", {link(1, 6), link(1, 7)}, 7},
      {"a 0.0337 system is low-sec, before null-sec", {link(1, 7), link(1, 8)}, 8},
      {"unknown systems never root", {link(1, 90), link(1, 3)}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(wh_chain_root(chain_of(c.links), map).root, c.want) << c.what;
  EXPECT_EQ(wh_chain_root(chain_of({link(1, 4)}), StarMap{}).root, 1) << "no star map";
}

TEST_F(Rooting, SecurityBands) {
  EXPECT_EQ(security_band(map, 4), 0);
  EXPECT_EQ(security_band(map, 3), 1);
  EXPECT_EQ(security_band(map, 7), 2);
  EXPECT_EQ(security_band(map, 8), 1);
  EXPECT_EQ(security_band(map, 6), 3);
  EXPECT_EQ(security_band(map, 99), 9);
}

TEST(ChainTree, TriangleHasTwoTreeEdgesAndOneExtraOnTheDeeperSide) {
  std::vector<WhLink> links{link(1, 2), link(2, 3), link(1, 3)};
  auto rows = chain_tree_rows(walk_wh_chain(1, links, 0));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_FALSE(rows[0].link);
  EXPECT_EQ(rows[1].system, 2);
  EXPECT_EQ(rows[2].system, 3);
  EXPECT_EQ(rows[2].depth, 2);
  int tree_edges = 0, extras = 0;
  for (const auto& row : rows) {
    tree_edges += row.link ? 1 : 0;
    extras += static_cast<int>(row.extra_links.size());
  }
  EXPECT_EQ(tree_edges, 2);
  EXPECT_EQ(extras, 1);
  ASSERT_EQ(rows[2].extra_links.size(), 1u);
  EXPECT_EQ(rows[2].extra_links[0].key(), (LinkKey{1, 3}));
}

TEST(ChainTree, ChildrenInAscendingIdEachWithItsSubtree) {
  std::vector<WhLink> links{link(10, 30), link(10, 20), link(30, 31), link(20, 21)};
  auto rows = chain_tree_rows(walk_wh_chain(10, links, 0));
  std::vector<std::pair<int64_t, int>> order;
  for (const auto& row : rows) order.emplace_back(row.system, row.depth);
  EXPECT_EQ(order, (Systems{{10, 0}, {20, 1}, {21, 2}, {30, 1}, {31, 2}}));

  auto tree = build_chain_tree(rows);
  ASSERT_EQ(tree.size(), 1u);
  ASSERT_EQ(tree[0].children.size(), 2u);
  EXPECT_EQ(tree[0].children[0].system, 20);
  EXPECT_EQ(tree[0].children[1].children[0].system, 31);
  EXPECT_EQ(tree[0].children[1].link->key(), (LinkKey{10, 30}));
}

TEST(ChainTree, ALoopInALongerChainGivesOneExtraLink) {
  std::vector<WhLink> square{link(1, 2), link(1, 3), link(2, 4), link(3, 5), link(4, 5), link(5, 6)};
  auto rows = chain_tree_rows(walk_wh_chain(1, square, 0));
  ASSERT_EQ(rows.size(), 6u);
  size_t extras = 0;
  for (const auto& row : rows) extras += row.extra_links.size();
  EXPECT_EQ(extras, 1u);
}

}  // namespace
}  // namespace brelvix::domain
