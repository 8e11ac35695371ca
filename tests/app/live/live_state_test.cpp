// The live state's readers before and after the first tracker run, the main pilot's system,
// the link refresh, and the previews' pilot status.
#include <gtest/gtest.h>

#include "app/live/live_state.hpp"
#include "app/live/pilot_live_status.hpp"
#include "app/live/wh_link_store.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"
#include "support/temp_home.hpp"
#include "universe_fixture.hpp"

namespace brelvix::app {
namespace {

core::Character pilot(int64_t id, std::string name, bool main = false) {
  core::Character c;
  c.character_id = id;
  c.name = std::move(name);
  c.refresh_token = "refresh";
  c.owner_hash = "owner";
  c.main = main;
  return c;
}

// A link that outlives every test.
domain::WhLink lasting_link(int64_t a, int64_t b) {
  domain::WhLink link;
  link.a = a;
  link.b = b;
  link.kind = "wormhole";
  link.first_seen = link.last_seen = 1e12;
  return link;
}

PilotPresence located(int64_t system_id, bool online, int64_t ship = 0) {
  return {"", "", PilotLocation{100, system_id, ship, false}, online};
}

class LiveStateTest : public ::testing::Test {
 protected:
  // `home_` is already built when this body runs, so the settings are reread with the temporary
  // home in place.
  LiveStateTest() { core::config_reload(); }

  // Goes through the stored file, since the code under test loads the characters itself and is not
  // handed this store.
  void seed(std::vector<core::Character> pilots) {
    auto store = core::load_character_store();
    ASSERT_TRUE(store);
    for (auto& c : pilots) store->upsert(std::move(c));
    ASSERT_TRUE(store->save());
  }
  // Replaces the whole map, so pilots left out lose their entry. `ensure` has to come first
  // because the holder has no state until then.
  void set_presence(std::unordered_map<int64_t, PilotPresence> presence) {
    live_.ensure(core::app_db_path());
    live_.lock().state->presence = std::move(presence);
  }

  brelvix::testing::TempHome home_;
  LiveStateHolder live_;
};

// A pilot and a link are both stored, so the empty answers come from the missing live state and
// not from missing data. The refresh must not create that state either.
TEST_F(LiveStateTest, BeforeTheFirstTrackerRunEverythingReadsEmpty) {
  seed({pilot(1, "Ana", true)});
  ASSERT_TRUE(save_wh_link(core::app_db_path(), lasting_link(1, 2)));
  EXPECT_TRUE(presence_snapshot(live_).empty());
  EXPECT_FALSE(presence_current_system(1, live_));
  EXPECT_FALSE(main_pilot_current_system(live_));
  refresh_live_links(core::app_db_path(), live_);
  EXPECT_FALSE(live_.lock().state);
}

TEST_F(LiveStateTest, OnlineDecidesPresenceButNotTheMainPilotsLastSystem) {
  seed({pilot(1, "Ana", true), pilot(2, "Bo")});
  set_presence({{1, located(30000142, false)}, {2, located(-5, true)}, {3, PilotPresence{"Cy", "", {}, true}}});
  // The snapshot goes by the online flag alone: pilot 2 with system -5 and pilot 3 without a
  // location are in it, and pilot 1, located but offline, is not.
  EXPECT_EQ(presence_snapshot(live_), (std::unordered_set<int64_t>{2, 3}));
  EXPECT_FALSE(presence_current_system(1, live_)) << "offline";
  EXPECT_FALSE(presence_current_system(2, live_)) << "system id below 1";
  EXPECT_FALSE(presence_current_system(3, live_)) << "no location";
  EXPECT_FALSE(presence_current_system(4, live_)) << "no entry";
  // Pilot 1 is marked as main, and the last known system counts even while offline.
  EXPECT_EQ(main_pilot_current_system(live_), 30000142);
}

TEST_F(LiveStateTest, MainPilotIsTheFirstListedWhenNoneIsMarked) {
  // Zed has the lower id, so this tells listing by name from listing by id.
  seed({pilot(1, "Zed"), pilot(2, "Amy")});
  set_presence({{1, located(30000144, true)}, {2, located(30000142, false)}});
  EXPECT_EQ(main_pilot_current_system(live_), 30000142) << "Amy lists first";
  // Amy now has no entry at all, so the lookup falls through to Zed.
  set_presence({{1, located(30000144, true)}});
  EXPECT_EQ(main_pilot_current_system(live_), 30000144) << "any located pilot";
  // An entry without a location is no better than a missing one.
  set_presence({{1, PilotPresence{}}});
  EXPECT_FALSE(main_pilot_current_system(live_));
}

TEST_F(LiveStateTest, EnsureLoadsTheStoredLinksOnceAndRefreshReplacesThem) {
  std::filesystem::path db = core::app_db_path();
  ASSERT_TRUE(save_wh_link(db, lasting_link(1, 2)));
  live_.ensure(db);
  EXPECT_EQ(live_.lock().state->links.size(), 1u);
  ASSERT_TRUE(save_wh_link(db, lasting_link(3, 4)));
  live_.ensure(db);
  EXPECT_EQ(live_.lock().state->links.size(), 1u) << "an existing state is kept";
  // The refresh reads the table again, so the link saved after the first `ensure` appears and the
  // count goes from 1 to 2.
  refresh_live_links(db, live_);
  EXPECT_EQ(live_.lock().state->links.size(), 2u);
}

// The previews' status reads the process's star map; every case here writes the same map.
class PilotStatusTest : public LiveStateTest {
 protected:
  // The base constructor has already reloaded the settings, so the database path is taken after
  // the temporary home is in place.
  PilotStatusTest() {
    testing::write_universe(core::universe_db_path(), 3001, [](SQLite::Database& db) {
      db.exec(R"sql(
        INSERT INTO systems VALUES (30000142, 'Jita', 1, 1, 0.946, NULL);
        INSERT INTO systems VALUES (30002187, 'Amarr', 1, 1, 1.0, NULL);
        INSERT INTO market_types VALUES (587, 'Rifter', 25, 27289);
      )sql");
    });
    seed({pilot(1, "Ana", true), pilot(2, "Bo")});
  }
  // Ignores the id it is asked for and gives the same snapshot for every pilot.
  static CachedQueueLookup cached(std::optional<CachedQueueState> state) {
    return [state](int64_t) { return state; };
  }
};

TEST_F(PilotStatusTest, OnlinePilotFromTheLivePlace) {
  set_presence({{1, located(30000142, true, 587)}});
  // The snapshot names another system and ship on purpose: Jita and Rifter can only come from ids
  // 30000142 and 587 of the live place. The queue text still comes from the snapshot.
  auto status = pilot_live_statuses("Ana", cached(CachedQueueState{"Amarr", "Tayra", "queue paused"}), live_);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->system, "Jita");
  EXPECT_EQ(status->security, 0.946);
  EXPECT_EQ(status->ship, "Rifter");
  EXPECT_EQ(status->queue, "queue paused");
}

TEST_F(PilotStatusTest, OfflinePilotFromTheSnapshotByExactName) {
  // The live place is filled in but offline, so the result must not mention Jita or the Rifter.
  // The security of 1.0 is found by looking up the snapshot's system name in the star map.
  set_presence({{1, located(30000142, false, 587)}});
  auto status = pilot_live_statuses("Ana", cached(CachedQueueState{"Amarr", "Tayra", ""}), live_);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->system, "Amarr");
  EXPECT_EQ(status->security, 1.0);
  EXPECT_EQ(status->ship, "Tayra");

  // The lower-case name matches no system: it is passed on as it stands, and only the security
  // stays empty.
  auto misspelt = pilot_live_statuses("Ana", cached(CachedQueueState{"amarr", "", ""}), live_);
  EXPECT_EQ(misspelt->system, "amarr");
  EXPECT_FALSE(misspelt->security);

  // A known pilot without a snapshot still gets a status, with blank fields. Only an unknown name
  // gives none, as the next test shows.
  auto nothing = pilot_live_statuses("Bo", cached(std::nullopt), live_);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->system, "");
  EXPECT_FALSE(nothing->security);
  EXPECT_EQ(nothing->ship, "");
}

TEST_F(PilotStatusTest, NeedsReloginOverridesTheQueueAndNamesMatchExactly) {
  // The flag is saved to the store because the status reads the characters from there.
  auto store = core::load_character_store();
  core::Character bo = store->get(2).value();
  bo.needs_relogin = true;
  store->upsert(bo);
  ASSERT_TRUE(store->save());
  auto status = pilot_live_statuses("Bo", cached(CachedQueueState{"", "", "queue paused"}), live_);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->queue, "log in again");
  // Differs from the stored name only in case.
  EXPECT_FALSE(pilot_live_statuses("bo", cached(std::nullopt), live_));
  EXPECT_FALSE(pilot_live_statuses("Nobody", cached(std::nullopt), live_));
}

}  // namespace
}  // namespace brelvix::app
