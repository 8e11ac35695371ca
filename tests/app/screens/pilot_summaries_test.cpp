/*
 * Checks that pilot summaries follow the stored character file: no file gives an empty list, saved
 * pilots come main first, and a file that isn't JSON gives an error instead of a list.
 */
#include "app/screens/pilot_summaries.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

core::Character pilot(int64_t id, std::string name, std::string account, bool main) {
  core::Character c;
  c.character_id = id;
  c.name = std::move(name);
  c.refresh_token = "refresh";
  c.owner_hash = "hash";
  c.account = std::move(account);
  c.main = main;
  return c;
}

TEST(PilotSummaries, ListTheStoredPilotsMainFirst) {
  testing::TempHome home;
  // Must follow the temporary home, so that the configuration is read again with that home in
  // place.
  core::config_reload();
  EXPECT_EQ(list_pilot_summaries(), PilotList(std::vector<PilotSummary>{})) << "no file, no pilots";
  auto store = core::load_character_store();
  ASSERT_TRUE(store);
  // Ava is stored second and has the later account, so neither order would put her first.
  store->upsert(pilot(2, "Bo", "b", false));
  store->upsert(pilot(1, "Ava", "z", true));
  ASSERT_TRUE(store->save());
  auto listed = list_pilot_summaries();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].name, "Ava");
  EXPECT_TRUE((*listed)[0].main);
  EXPECT_EQ((*listed)[1].character_id, 2);
  EXPECT_EQ((*listed)[1].account, "b");
  // The temporary stream closes with this statement, so the text is on disk before the next read.
  std::ofstream(core::config_read()->characters_path) << "not json";
  EXPECT_FALSE(list_pilot_summaries());
}

}  // namespace
}  // namespace brelvix::app
