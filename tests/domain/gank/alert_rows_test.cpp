// The live alert's rows: which kills count and once, whom they count for, the order of rows,
// kills and parties, and the camp test over a system's fights.
#include "domain/gank/alert_rows.hpp"

#include <gtest/gtest.h>

#include "gank_parties.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t NEAR = 30000142;  // 1 jump
constexpr int64_t FAR = 30000144;   // 2 jumps
constexpr int64_t OUTSIDE = 30002187;
// Maps each alert system to its jumps, which the row takes over. OUTSIDE is left out on purpose: a
// kill there gets no row.
const std::map<int64_t, uint32_t> ALERT = {{NEAR, 1}, {FAR, 2}};
// The window's start is inclusive: a kill at exactly this time counts, one at 09:59:59 doesn't.
constexpr const char* WINDOW = "2026-03-01T10:00:00Z";

std::vector<GankAlertRow> rows(std::vector<GankKill> ganks, std::vector<Concorded> concord = {},
                               std::vector<Fight> fights = {}) {
  return gank_build_alert_rows(ganks, concord, fights, ALERT, WINDOW);
}

// Takes the time as "HH:MM" and adds the date and zero seconds, so a text without a readable clock
// has to be built as a Fight by hand.
Fight fight(int64_t id, std::string time, std::vector<int64_t> pilots, int64_t system = NEAR) {
  return {id, "2026-03-01T" + time + ":00Z", system, std::move(pilots)};
}

TEST(GankAlertRows, OnlyKillsInTheAlertSystemsAndWindowCountEachOnceInItsFirstSource) {
  // One kill fails by its system, the other by one second before the window, so neither makes a
  // row.
  EXPECT_TRUE(rows({{1, "2026-03-01T11:00:00Z", OUTSIDE, 5, {}}, {2, "2026-03-01T09:59:59Z", NEAR, 5, {}}}).empty());

  // Killmail 1 comes as a gank and a CONCORD kill, 3 as a CONCORD kill and a fight. Ganks are
  // taken first, then CONCORD kills, then fights, and an id already taken is passed over, so 2, 1
  // and 1 remain of the six given.
  auto built = rows({{1, WINDOW, NEAR, 1e6, {{91, CORP, 0}}}, {2, "2026-03-01T10:30:00Z", NEAR, 2e6, {{91, CORP, 0}}}},
                    {{1, WINDOW, NEAR, 91, CORP, 0}, {3, "2026-03-01T10:40:00Z", NEAR, 92, CORP, 0}},
                    {fight(3, "10:40", {93}), fight(4, "10:50", {93, 93})});
  ASSERT_EQ(built.size(), 1u);
  const GankAlertRow& row = built[0];
  EXPECT_EQ(row.ganks, 2u);
  EXPECT_EQ(row.isk_lost, 3e6);
  EXPECT_EQ(row.concord_kills, 1u) << "killmail 1 was a gank, 3 a CONCORD kill before a fight";
  EXPECT_EQ(row.fights, 1u);
  EXPECT_EQ(row.last, "2026-03-01T10:50:00Z");
  EXPECT_EQ(row.jumps, 1u);
  EXPECT_EQ(row.kills, (std::vector<AlertKill>{{"2026-03-01T10:50:00Z", 4, AlertKillKind::fight},
                                               {"2026-03-01T10:40:00Z", 3, AlertKillKind::concord},
                                               {"2026-03-01T10:30:00Z", 2, AlertKillKind::gank},
                                               {WINDOW, 1, AlertKillKind::gank}}));
  // CORP has kills 1, 2 and 3. Pilot 93 has fight 4 alone, since fight 3 was already taken as a
  // CONCORD kill, so the corporation leads 3 to 1.
  EXPECT_EQ(row.who, (std::vector<Party>{{PartyKind::corporation, CORP}, {PartyKind::pilot, 93}}))
      << "the corporation on three kills, the fighter once however often listed";
}

TEST(GankAlertRows, EachPartyCountsOncePerKill) {
  // Pilots 91 and 92 share one alliance and add one to it, not two. A player corporation without
  // an alliance stands for its pilot, while pilots 93 and 95 of the NPC corporation stand for
  // themselves.
  auto built = rows({{1, WINDOW, NEAR, 0,
                      {{91, CORP, ALLIANCE}, {92, CORP, ALLIANCE}, {93, NPC_CORP, 0}, {94, CORP + 1, 0}}},
                     {2, WINDOW, NEAR, 0, {{95, NPC_CORP, 0}}}});
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].who, (std::vector<Party>{{PartyKind::pilot, 93},
                                              {PartyKind::pilot, 95},
                                              {PartyKind::corporation, CORP + 1},
                                              {PartyKind::alliance, ALLIANCE}}))
      << "all once; ties by id";
}

TEST(GankAlertRows, NewestActivityFirstThenFewestJumps) {
  // The fight at 11:30 makes FAR the newest although both systems had a gank at 11:00. The 12:00
  // kill outside the alert would lead if it weren't dropped.
  auto built = rows({{1, "2026-03-01T11:00:00Z", FAR, 0, {}},
                     {2, "2026-03-01T11:00:00Z", NEAR, 0, {}},
                     {3, "2026-03-01T12:00:00Z", OUTSIDE, 0, {}}},
                    {}, {fight(4, "11:30", {1}, FAR)});
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].system_id, FAR);
  EXPECT_EQ(built[1].system_id, NEAR);
  // Without the fight both rows are last active at 11:00, so the 1 jump of NEAR beats the 2 of
  // FAR.
  auto tied = rows({{1, "2026-03-01T11:00:00Z", FAR, 0, {}}, {2, "2026-03-01T11:00:00Z", NEAR, 0, {}}});
  EXPECT_EQ(tied[0].system_id, NEAR);
}

struct CampCase {
  const char* name;
  std::vector<Fight> fights;
  bool camp;
};

TEST(GankDetectCamp, ThreeFightsWithinHalfAnHourSharingAPilot) {
  // The half hour is inclusive: 00:00 to 00:30 is a camp, 00:00 to 00:31 isn't. The window may
  // start at any fight, so 00:20, 00:31 and 00:45 make one within 25 minutes. A pilot counts once
  // per fight, so 7 listed three times in one and once in another has two fights, one too few.
  // Order of input doesn't matter, and a fight with an unreadable time is left out, here leaving
  // two.
  const CampCase cases[] = {
      {"00:00 00:20 00:30", {fight(1, "00:00", {7, 8}), fight(2, "00:20", {7}), fight(3, "00:30", {9, 7})}, true},
      {"00:00 00:20 00:31", {fight(1, "00:00", {7}), fight(2, "00:20", {7}), fight(3, "00:31", {7})}, false},
      {"a later window",
       {fight(1, "00:00", {7}), fight(2, "00:20", {7}), fight(3, "00:31", {7}), fight(4, "00:45", {7})},
       true},
      {"different pilots", {fight(1, "00:00", {1}), fight(2, "00:10", {2}), fight(3, "00:20", {3})}, false},
      {"a pilot twice in one fight", {fight(1, "00:00", {7, 7, 7}), fight(2, "00:10", {7}), fight(3, "00:20", {8})},
       false},
      {"unordered", {fight(3, "00:30", {7}), fight(1, "00:00", {7}), fight(2, "00:20", {7})}, true},
      {"an unreadable time", {fight(1, "00:00", {7}), fight(2, "00:20", {7}), {3, "soon", NEAR, {7}}}, false},
  };
  for (const CampCase& c : cases) EXPECT_EQ(gank_detect_camp(c.fights), c.camp) << c.name;
}

TEST(GankAlertRows, AnUnreadableFightTimeCountsButTakesNoPartInTheCamp) {
  // As text the third time sorts after WINDOW, since "s" comes after "1", so it isn't older than
  // the window even though no clock can be read from it.
  auto built = gank_build_alert_rows({}, {},
                                     std::vector<Fight>{fight(1, "10:00", {7}), fight(2, "10:20", {7}),
                                                        {3, "2026-03-01Tsoon", NEAR, {7}}},
                                     ALERT, WINDOW);
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].fights, 3u);
  EXPECT_EQ(built[0].kills.size(), 3u);
  // Two fights with a readable time are left for the camp test, one short of three.
  EXPECT_FALSE(built[0].camp);
  // The same fights with a readable third time, exactly 30 minutes after the first, do make a
  // camp, so the time alone made the difference above.
  auto camp = rows({}, {}, {fight(1, "10:00", {7}), fight(2, "10:20", {7}), fight(3, "10:30", {7})});
  EXPECT_TRUE(camp[0].camp);
  // Pilot 7 is in three ganks within 20 minutes, which would be a camp if these were fights.
  auto ganks_only = rows({{1, "2026-03-01T10:00:00Z", NEAR, 0, {{7, 0, 0}}},
                          {2, "2026-03-01T10:10:00Z", NEAR, 0, {{7, 0, 0}}},
                          {3, "2026-03-01T10:20:00Z", NEAR, 0, {{7, 0, 0}}}});
  EXPECT_FALSE(ganks_only[0].camp) << "ganks take no part in the camp test";
}

}  // namespace
}  // namespace brelvix::domain
