// The stored ganks: what an insert counts, what a read by time and system returns, and a row
// whose attackers text is broken.
#include "app/gank/kill_store.hpp"

#include <algorithm>

#include "gank_fixture.hpp"

namespace brelvix::app::testing {
namespace {

constexpr int64_t JITA = 30000142;
constexpr int64_t PERIMETER = 30000144;

// Each gank gets the same value and attackers, so the tests differ only by id, time and system.
// The second attacker has 0 for an alliance, which covers a pilot whose corporation is in none.
domain::GankKill gank(int64_t id, std::string time, int64_t system = JITA) {
  return {id, std::move(time), system, 1.5e7, {{91, 98000001, 99000001}, {92, 1000166, 0}}};
}

// Sorts the ids so that the checks don't depend on the order in which the rows are read.
std::vector<int64_t> ids(std::vector<domain::GankKill> kills) {
  std::vector<int64_t> out;
  for (const auto& kill : kills) out.push_back(kill.killmail_id);
  std::ranges::sort(out);
  return out;
}

class KillStoreTest : public GankTest {};

TEST_F(KillStoreTest, OnlyNewKillmailsAreCounted) {
  std::vector<domain::GankKill> first = {gank(1, "2026-06-09T08:00:00Z")};
  EXPECT_EQ(gank_insert_kills(first), 1u);
  EXPECT_EQ(gank_insert_kills(first), 0u);
  // Of these five, 1 is already stored and 2 comes twice, so 2, 3 and 4 count once each. A
  // duplicate inside one batch is treated like one from an earlier batch.
  std::vector<domain::GankKill> mixed = {gank(1, "2026-06-09T08:00:00Z"), gank(2, "2026-06-09T08:01:00Z"),
                                         gank(3, "2026-06-09T08:02:00Z"), gank(2, "2026-06-09T08:01:00Z"),
                                         gank(4, "2026-06-09T08:03:00Z")};
  EXPECT_EQ(gank_insert_kills(mixed), 3u) << "1 is known, 2 is new only the first time";
  auto db = core::open_app_db(core::app_db_path());
  ASSERT_TRUE(db);
  // Compares the stored text itself, so the key order and the alliance written as 0, not left out,
  // are both part of the format.
  EXPECT_EQ(db->execAndGet("SELECT attackers FROM gank_kills WHERE killmail_id = 1").getString(),
            R"([{"character_id":91,"corporation_id":98000001,"alliance_id":99000001},)"
            R"({"character_id":92,"corporation_id":1000166,"alliance_id":0}])");
}

TEST_F(KillStoreTest, AKillThatFailsToStoreCostsOnlyItself) {
  auto db = core::open_app_db(core::app_db_path());
  ASSERT_TRUE(db);
  // RAISE(ABORT) undoes only the statement that fired the trigger and leaves earlier rows of the
  // same transaction in place. The insert has to carry on after that error for 3 to be stored as
  // well.
  db->exec("CREATE TRIGGER refuse_2 BEFORE INSERT ON gank_kills WHEN NEW.killmail_id = 2 "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  std::vector<domain::GankKill> kills = {gank(1, "2026-06-09T08:00:00Z"), gank(2, "2026-06-09T08:01:00Z"),
                                         gank(3, "2026-06-09T08:02:00Z")};
  EXPECT_EQ(gank_insert_kills(kills), 2u);
  // The empty cut-off excludes neither stored time, so this reads all that was kept for the
  // system.
  EXPECT_EQ(ids(gank_kills_since("", {JITA})), (std::vector<int64_t>{1, 3}));
}

TEST_F(KillStoreTest, ReadsFromTheCutOffOnInTheGivenSystems) {
  // Kill 1 lies exactly on the later cut-off, 2 one second before it, and 3 after it but in
  // another system. The first read therefore gives only 1, which shows that the cut-off is
  // inclusive.
  ASSERT_EQ(gank_insert_kills(std::vector<domain::GankKill>{gank(1, "2026-06-09T08:00:00Z"),
                                                            gank(2, "2026-06-09T07:59:59Z"),
                                                            gank(3, "2026-06-09T09:00:00Z", PERIMETER)}),
            3u);
  EXPECT_EQ(ids(gank_kills_since("2026-06-09T08:00:00Z", {JITA})), (std::vector<int64_t>{1}));
  EXPECT_EQ(ids(gank_kills_since("2026-06-09T07:00:00Z", {JITA, PERIMETER})), (std::vector<int64_t>{1, 2, 3}));
  // An empty list of systems matches nothing; it does not mean all systems.
  EXPECT_TRUE(gank_kills_since("", {}).empty());
  auto read = gank_kills_since("2026-06-09T08:00:00Z", {JITA});
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], gank(1, "2026-06-09T08:00:00Z"));
}

TEST_F(KillStoreTest, ARowWithBrokenAttackersComesBackWithoutAttackers) {
  auto db = core::open_app_db(core::app_db_path());
  ASSERT_TRUE(db);
  // Row 7 holds text that is no JSON, while 8 is valid JSON whose attacker lacks a corporation and
  // an alliance. Both keep their other columns and lose only the attackers.
  db->exec(R"(INSERT INTO gank_kills VALUES (7, '2026-06-09T08:00:00Z', 30000142, 5, 'not json'),
                                             (8, '2026-06-09T08:00:00Z', 30000142, 6, '[{"character_id":1}]'),
                                             (9, '2026-06-09T08:00:00Z', 'Jita', 6, '[]'),
                                             (10, '2026-06-09T08:00:00Z', 30000142, 7, '[]'))");
  auto read = gank_kills_since("2026-06-09T08:00:00Z", {JITA});
  // Puts 7, 8 and 10 at the indexes 0, 1 and 2 that the checks below use.
  std::ranges::sort(read, {}, &domain::GankKill::killmail_id);
  ASSERT_EQ(read.size(), 3u) << "the row whose system is no integer is passed over";
  EXPECT_EQ(read[0], (domain::GankKill{7, "2026-06-09T08:00:00Z", JITA, 5, {}}));
  EXPECT_TRUE(read[1].attackers.empty());
  EXPECT_EQ(read[2].value, 7.0);
}

}  // namespace
}  // namespace brelvix::app::testing
