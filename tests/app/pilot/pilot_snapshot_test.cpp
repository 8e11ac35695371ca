/*
 * Checks how a pilot's ESI reads are gathered into one snapshot, how single failures become
 * alerts, and how long the result is cached. Most tests sign pilots in, set routes, ask for a
 * snapshot and then count requests, with /online standing for one full round of reads. Time moves
 * only through the manual clock. The skill queue state is answered from the cached snapshot alone,
 * even when that is stale.
 */
#include "app/pilot/pilot_snapshot.hpp"

#include "pilot_fixture.hpp"

namespace brelvix::app {
namespace {

using Snapshot = PilotTest;

// An empty account reads "Unassigned". Gunnery heads the skills although the answer lists it
// second, so the snapshot does not keep the server's order.
TEST_F(Snapshot, ReadsEveryFieldOfASignedInPilot) {
  auto ava = pilot(AVA, "Ava", "");
  ava.role = "missions";
  sign_in({ava});
  answer_full_pilot(AVA);

  auto got = pilot_snapshot(AVA);
  ASSERT_TRUE(got) << got.error();
  const PilotSnapshot& s = *got;
  EXPECT_EQ(s.fetched_at, 1787054400.0);
  EXPECT_EQ(s.name, "Ava");
  EXPECT_EQ(s.account, "Unassigned");
  EXPECT_EQ(s.role, "missions");
  EXPECT_EQ(s.corporation, "Caldari Navy");
  EXPECT_EQ(s.alliance, "Test Alliance");
  EXPECT_TRUE(s.online);
  EXPECT_EQ(s.wallet, 1500000.5);
  EXPECT_EQ(s.system_id, 30000142);
  EXPECT_EQ(s.system, "Jita");
  EXPECT_EQ(s.location, "Jita IV - Moon 4 - Caldari Navy Assembly Plant");
  EXPECT_EQ(s.ship, "Rifter (Tiny <b>)");
  EXPECT_EQ(s.unread_mail, 3);
  EXPECT_EQ(s.total_sp, 5000000);
  EXPECT_EQ(s.skills, (std::vector<SnapshotSkill>{{"Gunnery", 4, 45255, 4}, {"Small Projectile Turret", 3, 8000, 3}}));
  EXPECT_EQ(s.skill_levels, (SkillLevelMap{{3300, 4}, {3302, 3}}));
  EXPECT_EQ(s.attributes, (std::vector<std::pair<std::string, int64_t>>{
                              {"intelligence", 20}, {"perception", 27}, {"charisma", 19}, {"willpower", 21}, {"memory", 17}}));
  EXPECT_EQ(s.bonus_remaps, 2);
  EXPECT_EQ(s.queue, (std::vector<QueueEntry>{{"Gunnery", 5, "2026-08-19T12:00:00Z"}}));
  EXPECT_FALSE(s.queue_paused);
  // The queue ends at 12:00 on the 19th and now is 12:00 on the 18th: 24 hours, or 1440 minutes.
  EXPECT_EQ(s.queue_minutes_left, 1440);
  EXPECT_EQ(s.home_location_id, 60003760);
  EXPECT_EQ(s.home, "Jita IV - Moon 4 - Caldari Navy Assembly Plant");
  EXPECT_EQ(s.jump_clones, (std::vector<JumpCloneRow>{{"Amarr VIII (Oris) - Emperor Family Academy", "Ocular Filter - Basic"},
                                                      {"Keepstar", ""}}));
  EXPECT_EQ(s.implants, (std::vector<std::string>{"Ocular Filter - Basic", "Memory Augmentation - Basic"}));
  EXPECT_EQ(s.alerts, (std::vector<PilotAlert>{{"warn", "1,234,567 unallocated SP."},
                                                {"info", "3 unread mail."},
                                                {"info", "2 attribute remaps available."}}));
  EXPECT_TRUE(s.failures.empty());
  // Every read is the pilot's own.
  for (const auto& request : fake_.requests()) {
    // Just the pilot's own paths are checked; the system and name lookups are not held to a token.
    if (request.path.starts_with("/characters/")) {
      EXPECT_EQ(request.header("Authorization"), "Bearer access-90000001") << request.path;
    }
  }
}

TEST_F(Snapshot, IsReadOnceIn120SecondsAndAgainAfter) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  ASSERT_TRUE(pilot_snapshot(AVA));
  clock_.advance(std::chrono::milliseconds(119'999));
  ASSERT_TRUE(pilot_snapshot(AVA));
  EXPECT_EQ(pilot_reads(AVA), 1u);
  EXPECT_EQ(fake_.count("GET", pilot_path(AVA, "/skills")), 1u);
  // The age is now exactly 120 seconds, which already counts as stale.
  clock_.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(pilot_snapshot(AVA));
  EXPECT_EQ(pilot_reads(AVA), 2u);

  forget_pilot_snapshot(AVA);
  ASSERT_TRUE(pilot_snapshot(AVA));
  EXPECT_EQ(pilot_reads(AVA), 3u);
  // A refresh alone leaves the cache as it was.
  ASSERT_TRUE(refresh_pilot_snapshot(AVA));
  // The refresh made the fourth read; this snapshot still comes from the cache, so there is no
  // fifth.
  ASSERT_TRUE(pilot_snapshot(AVA));
  EXPECT_EQ(pilot_reads(AVA), 4u);
}

// A failed read does not fail the snapshot: the stored name, account and role remain, and values
// that could not be read stay empty.
TEST_F(Snapshot, EveryReadFailingLeavesTheStoredFieldsAndElevenBadAlerts) {
  auto bo = pilot(BO, "Bo", "Alt account");
  bo.role = "trader";
  sign_in({bo});
  // No route: every read answers 404.
  auto got = pilot_snapshot(BO);
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got->name, "Bo");
  EXPECT_EQ(got->account, "Alt account");
  EXPECT_EQ(got->role, "trader");
  EXPECT_FALSE(got->wallet);
  EXPECT_FALSE(got->unread_mail);
  // The order matters, since failures and alerts are compared with it index by index. Entry 2,
  // "/wallet", must give an error starting "ESI 404 on /characters/90000002/wallet:" and a bad
  // alert with that same text.
  const std::vector<std::string> read_order = {"",      "/online", "/wallet",     "/location",   "/ship",   "/mail/labels",
                                               "/skills", "/attributes", "/skillqueue", "/clones", "/implants"};
  ASSERT_EQ(got->failures.size(), read_order.size());
  ASSERT_EQ(got->alerts.size(), read_order.size());
  for (size_t i = 0; i < read_order.size(); ++i) {
    const SnapshotFailure& failure = got->failures[i];
    EXPECT_EQ(failure.read, read_order[i]);
    EXPECT_TRUE(failure.error.starts_with("ESI 404 on " + pilot_path(BO, read_order[i]) + ":")) << failure.error;
    // A 404 is an answer from ESI, so it does not mark the service as down.
    EXPECT_FALSE(failure.esi_down);
    EXPECT_EQ(got->alerts[i], (PilotAlert{"bad", failure.error}));
  }
}

TEST_F(Snapshot, AnExpiredLoginIsOneAlertWithoutARequestAndIsCached) {
  auto cy = pilot(CY, "Cy");
  cy.needs_relogin = true;
  sign_in({cy});
  auto got = pilot_snapshot(CY);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->alerts, (std::vector<PilotAlert>{{"bad", "Login expired. Add the character again."}}));
  EXPECT_TRUE(fake_.requests().empty());

  // Signed in again: the cached snapshot still stands until it ages out.
  cy.needs_relogin = false;
  sign_in({cy});
  answer_full_pilot(CY);
  EXPECT_EQ(pilot_snapshot(CY)->alerts.size(), 1u);
  EXPECT_EQ(pilot_reads(CY), 0u);
  clock_.advance(std::chrono::seconds(120));
  // A full pilot has alerts of its own, so front() has something to read; the first is now the
  // unallocated SP.
  EXPECT_NE(pilot_snapshot(CY)->alerts.front().text, LOGIN_EXPIRED);
}

TEST_F(Snapshot, APilotNotStoredHereIsAnErrorAndCachesNothing) {
  sign_in({pilot(AVA, "Ava")});
  EXPECT_EQ(pilot_snapshot(BO), std::unexpected(std::string("That pilot is not logged in on this machine.")));
  EXPECT_FALSE(cached_skill_queue_state(BO));
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(Snapshot, AFailedRefreshKeepsTheStaleEntryForTheQueueState) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  // An entry without a finish date is what makes the queue read as paused. This replaces the route
  // from answer_full_pilot and so follows it.
  fake_.on("GET", pilot_path(AVA, "/skillqueue"), testing::json_answer(R"([{"skill_id":3300,"finished_level":5}])"));
  // Nothing is cached yet, and asking for the queue state does not fetch a snapshot.
  EXPECT_FALSE(cached_skill_queue_state(AVA));
  ASSERT_TRUE(pilot_snapshot(AVA));
  EXPECT_EQ(cached_skill_queue_state(AVA), (CachedQueueState{"Jita", "Rifter (Tiny <b>)", "queue paused"}));

  // Stale and the pilot gone from the store: the page fails, the entry still answers.
  clock_.advance(std::chrono::hours(1));
  // Writing an empty list removes Ava from the store. The hour has aged her entry past 120
  // seconds, so pilot_snapshot must refresh and fails, but the failure does not drop the old
  // entry.
  sign_in({});
  EXPECT_FALSE(pilot_snapshot(AVA));
  EXPECT_EQ(cached_skill_queue_state(AVA)->queue, "queue paused");
}

// The location answer carries no name and no route serves the structure's record, so the bare id
// is shown as text.
TEST_F(Snapshot, ADockedStructureWithoutANameShowsItsId) {
  sign_in({pilot(AVA, "Ava")});
  answer_full_pilot(AVA);
  fake_.on("GET", pilot_path(AVA, "/location"),
           testing::json_answer(R"({"solar_system_id":30000142,"structure_id":1030000000001})"));
  EXPECT_EQ(pilot_snapshot(AVA)->location, "1030000000001");
}

}  // namespace
}  // namespace brelvix::app
