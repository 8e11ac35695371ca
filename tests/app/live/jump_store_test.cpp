// The ships recorded through one link, out of the jumps table.
#include "app/live/jump_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/app_db.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

TEST(ShipsThroughLink, OnlyPossibleWormholeJumpsEitherWaySinceFirstSeen) {
  brelvix::testing::TempHome home;
  core::config_reload();
  auto path = core::app_db_path();
  auto db = core::open_app_db(path);
  ASSERT_TRUE(db);
  const JumpRecord rows[] = {
      {99, 1, 10, 20, "wormhole", 500},     // before first seen
      {100, 1, 10, 20, "wormhole", 587},    //
      {101, 2, 20, 10, "unconfirmed", 588}, // the other way
      {102, 1, 10, 20, "gate", 589},        //
      {103, 1, 20, 10, "skip", 590},        //
      {104, 3, 10, 20, "wormhole", 0},      // ship never read
      {105, 3, 10, 30, "wormhole", 591},    // another link
      {106, 4, 10, 20, "wormhole", 592},
  };
  for (const JumpRecord& row : rows) record_jump(*db, row);
  domain::WhLink link;
  link.a = 10;
  link.b = 20;
  link.first_seen = 100;
  // The index serves each direction on its own, so the rows come in no set order.
  EXPECT_THAT(ships_through_link(path, link), ::testing::UnorderedElementsAre(587, 588, 592));
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
