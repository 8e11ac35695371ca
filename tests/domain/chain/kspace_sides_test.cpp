// Which links dropping a chain's wormhole deletes and which it keeps for their k-space side.
#include "domain/chain/kspace_sides.hpp"

#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

using testing::add_system;
using testing::link;

TEST(KspaceSides, OneWormholeSideKeepsTwoDropNoneStays) {
  StarMap map;
  add_system(map, 1, 0.9);
  add_system(map, 2, 0.2);
  add_system(map, 10, -1, 3);
  add_system(map, 11, -1, 13);
  add_system(map, 12, -1, 12);
  WhLink gone = link(2, 12);
  gone.note = "wh-gone";
  // 99 is unknown to the map and counts as k-space.
  std::vector<WhLink> links = {link(11, 12), link(10, 11), link(1, 2), link(10, 99), link(1, 10), gone};
  KspaceSplit split = kspace_side_links(links, map);
  EXPECT_EQ(split.kept, (std::vector<LinkKey>{{1, 10}, {10, 99}}));
  EXPECT_EQ(split.dropped, (std::vector<LinkKey>{{10, 11}, {11, 12}}));
}

}  // namespace
}  // namespace brelvix::domain
