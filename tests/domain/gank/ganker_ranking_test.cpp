/*
 * Checks how gank killmails become a ranked list of attackers, and how that list is filtered again
 * by the pilots' present groups. Ranking counts each killmail once per party and lists an alliance
 * or player corporation when it has enough ganks; otherwise its pilots are listed singly.
 * Exclusion is tested at both stages: during ranking by the groups on the killmail, and afterwards
 * by where a pilot is now. Most tests compare only kind and id, in order, and look at the counts
 * separately.
 */
#include "domain/gank/ganker_ranking.hpp"

#include <gtest/gtest.h>

#include "gank_parties.hpp"

namespace brelvix::domain {
namespace {

GankKill gank(int64_t id, const char* time, int64_t system, double value,
              std::vector<Attacker> attackers) {
  return {id, time, system, value, std::move(attackers)};
}

using Listed = std::vector<std::pair<PartyKind, int64_t>>;

// Keeps the order, so a comparison checks the ranking as well as who is on it.
Listed listed(const std::vector<GankerEntry>& entries) {
  Listed out;
  for (const GankerEntry& e : entries) out.emplace_back(e.kind, e.id);
  return out;
}

// Three ganks by two pilots of one alliance: pilot 1 in all three, pilot 2 in one.
std::vector<GankKill> alliance_ganks() {
  return {gank(11, "2026-12-01T10:00:00Z", 30000001, 100, {{1, CORP, ALLIANCE}}),
          gank(12, "2026-12-02T10:00:00Z", 30000002, 200, {{1, CORP, ALLIANCE}}),
          gank(13, "2026-12-03T10:00:00Z", 30000002, 400,
               {{1, CORP, ALLIANCE}, {2, CORP, ALLIANCE}})};
}

TEST(GankRankAttackers, AGroupWithEnoughGanksStandsForItsPilots) {
  // An empty cut-off sorts before every time, so nothing is cut. The alliance's 3 ganks reach the
  // minimum of 2, and it takes the place of pilots 1 and 2.
  auto ranked = gank_rank_attackers(alliance_ganks(), "", 2, {});
  ASSERT_EQ(ranked.size(), 1u);
  const GankerEntry& alliance = ranked[0];
  EXPECT_EQ(alliance.kind, PartyKind::alliance);
  EXPECT_EQ(alliance.id, ALLIANCE);
  EXPECT_EQ(alliance.ganks, 3u);
  EXPECT_EQ(alliance.pilots, 2u);
  EXPECT_EQ(alliance.isk, 700);  // the two-pilot gank counts once
  EXPECT_EQ(alliance.last_time, "2026-12-03T10:00:00Z");
  // Most ganks first: killmails 12 and 13 share a system, 11 was in the other.
  std::vector<std::pair<int64_t, uint64_t>> systems = {{30000002, 2}, {30000001, 1}};
  EXPECT_EQ(alliance.systems, systems);
}

TEST(GankRankAttackers, BelowTheMinimumThePilotsAreListedOneByOne) {
  // With 3 ganks neither the alliance nor the corporation reaches 5. The minimum is for groups
  // alone: pilot 2 is listed with a single gank.
  auto ranked = gank_rank_attackers(alliance_ganks(), "", 5, {});
  Listed want = {{PartyKind::pilot, 1}, {PartyKind::pilot, 2}};
  EXPECT_EQ(listed(ranked), want);
  EXPECT_EQ(ranked[0].ganks, 3u);
  EXPECT_EQ(ranked[0].pilots, 1u);
  EXPECT_EQ(ranked[1].ganks, 1u);
  EXPECT_EQ(ranked[1].isk, 400);
}

TEST(GankRankAttackers, CutoffAndMinimumZero) {
  auto ranked = gank_rank_attackers(alliance_ganks(), "2026-12-02T10:00:00Z", 0, {});
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].ganks, 2u);  // the gank exactly at the cut-off counts
  // With minimum 0 read as 1, a lone gank of a corporation is enough to list it.
  auto lone = gank_rank_attackers({{gank(20, "t", 1, 0, {{7, CORP, 0}})}}, "", 0, {});
  EXPECT_EQ(listed(lone), (Listed{{PartyKind::corporation, CORP}}));
}

TEST(GankRankAttackers, AKillmailGivenTwiceOrAPilotListedTwiceCountsOnce) {
  std::vector<GankKill> ganks = alliance_ganks();
  // The copy has the same killmail id, so pilot 1 stays at 3 ganks and 700 ISK instead of 4 and
  // 800.
  ganks.push_back(ganks[0]);
  ganks.push_back(gank(14, "2026-12-04T10:00:00Z", 30000001, 800, {{3, CORP, 0}, {3, CORP, 0}}));
  auto ranked = gank_rank_attackers(ganks, "", 5, {});
  // Pilots 3 and 2 have one gank each; 3 comes first because killmail 14 is a day newer than 13.
  ASSERT_EQ(listed(ranked), (Listed{{PartyKind::pilot, 1}, {PartyKind::pilot, 3}, {PartyKind::pilot, 2}}));
  EXPECT_EQ(ranked[0].ganks, 3u);
  EXPECT_EQ(ranked[0].isk, 700);
  EXPECT_EQ(ranked[1].ganks, 1u);
  EXPECT_EQ(ranked[1].isk, 800);
}

TEST(GankRankAttackers, NpcCorporationPilotsAreOnlyEverPilots) {
  // The corporation has a gank and the minimum is 1, which would be enough to list a player
  // corporation.
  auto ranked = gank_rank_attackers({{gank(20, "t", 1, 0, {{7, NPC_CORP, 0}, {8, NPC_CORP, 0}})}},
                                    "", 1, {});
  Listed want = {{PartyKind::pilot, 7}, {PartyKind::pilot, 8}};
  EXPECT_EQ(listed(ranked), want);
}

TEST(GankRankAttackers, ExcludedIdsSpareTheGroupAndItsPilots) {
  std::vector<GankKill> ganks = {gank(20, "t", 1, 0, {{7, CORP, 0}, {8, 98000002, 0}})};
  // The corporation has 1 gank, too few for minimum 2, yet its member stays unlisted.
  auto ranked = gank_rank_attackers(ganks, "", 2, {CORP});
  EXPECT_EQ(listed(ranked), (Listed{{PartyKind::pilot, 8}}));
  // Excluding a pilot's own id works like excluding a group, so with 8 gone too nobody is left.
  EXPECT_TRUE(gank_rank_attackers(ganks, "", 2, {CORP, 8}).empty());
  // Excluding the alliance doesn't bring its corporation or pilots back one by one.
  EXPECT_TRUE(gank_rank_attackers(alliance_ganks(), "", 2, {ALLIANCE}).empty());
}

TEST(GankRankAttackers, OrdersByGanksThenNewestThenId) {
  std::vector<GankKill> ganks = {
      gank(1, "2026-12-01T00:00:00Z", 1, 0, {{30, NPC_CORP, 0}}),
      gank(2, "2026-12-05T00:00:00Z", 1, 0, {{20, NPC_CORP, 0}, {10, NPC_CORP, 0}}),
      gank(3, "2026-12-02T00:00:00Z", 1, 0, {{40, NPC_CORP, 0}}),
      gank(4, "2026-12-03T00:00:00Z", 1, 0, {{40, NPC_CORP, 0}}),
  };
  auto ranked = gank_rank_attackers(ganks, "", 2, {});
  // 40 leads with two ganks. 10 and 20 share killmail 2, so the lower id goes first, and 30 is
  // last with the oldest gank.
  Listed want = {{PartyKind::pilot, 40}, {PartyKind::pilot, 10}, {PartyKind::pilot, 20},
                 {PartyKind::pilot, 30}};
  EXPECT_EQ(listed(ranked), want);
}

TEST(GankFilterExcluded, DropsExcludedIdsAndPilotsNowInExcludedGroups) {
  auto entry = [](int64_t id, PartyKind kind) {
    GankerEntry e;
    e.id = id;
    e.kind = kind;
    return e;
  };
  std::vector<GankerEntry> ranked = {
      entry(CORP, PartyKind::corporation),
      entry(1, PartyKind::pilot),  // moved into an excluded corporation
      entry(2, PartyKind::pilot),  // now in an excluded alliance
      entry(3, PartyKind::pilot),  // affiliation unknown: stays
      entry(4, PartyKind::pilot),
  };
  // Pilot 2 is dropped by the alliance alone, as the corporation isn't excluded. Pilot 3 is
  // missing here on purpose.
  std::map<int64_t, PilotAffiliation> now = {
      {1, {CORP, 0}}, {2, {98000005, ALLIANCE}}, {4, {98000006, 0}}};
  // CORP's own entry goes by its id; the pilots go by their present groups.
  auto kept = gank_filter_excluded(ranked, {CORP, ALLIANCE}, now);
  Listed want = {{PartyKind::pilot, 3}, {PartyKind::pilot, 4}};
  EXPECT_EQ(listed(kept), want);
}

}  // namespace
}  // namespace brelvix::domain
