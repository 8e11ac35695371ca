// The archives' markers: every write to a wallet or mining table moves its archive's marker and
// only that one, inside the writing transaction; writes that change nothing the figures read,
// and other tables, leave both; a dropped table moves it too; a new database starts elsewhere.
#include "app/readmodel/archive_marker.hpp"

#include <gtest/gtest.h>

#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

// Reads the markers over the same connection that does the writing, so a change shows even before
// it is committed.
class ArchiveMarkerTest : public ReadmodelTest {
 protected:
  // value() throws on an error, so a marker that can't be read fails the test at once.
  ArchiveMarker marker(std::string_view archive) { return read_archive_marker(db_, archive).value(); }

  core::AppDb db_ = core::open_app_db(core::app_db_path()).value();
};

TEST_F(ArchiveMarkerTest, EachWriteMovesItsArchivesMarkerOnly) {
  // Gives the later updates something to act on: journal entry 1, job 1 and one ledger figure.
  // This happens before the first marker is taken, so it doesn't count as a move.
  db_.exec(R"sql(
INSERT INTO journal (id, character_id, date, ref_type, amount)
  VALUES (1, 9001, '2026-03-01T10:00:00Z', 'bounty_prizes', 5);
INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, product_type_id, runs, units, cost,
                           material_cost, start_date, end_date, status)
  VALUES (1, 9001, 1, 691, 587, 1, 1, 3, 40, '2026-03-01', '2026-03-02', 'active');
INSERT INTO mining_ledger VALUES (9001, '2026-03-01', 1230, 30000142, 10);
)sql");
  // One write and whether it should move each marker. The same pair of checks runs for both
  // archives, so a write that moves the wrong one fails too.
  struct Case {
    const char* write;
    const char* sql;
    bool moves_finance;
    bool moves_mining;
  };
  // The order matters, as the cases share one database: the removal deletes the entry the first
  // case added, and the ignored insert needs entry 1 to be there still. COALESCE(NULL, x) yields
  // x, so that update touches the job's row but writes back the values it had, and no marker may
  // move.
  const Case kCases[] = {
      {"a journal entry",
       "INSERT INTO journal (id, character_id, date, ref_type, amount) VALUES (2, 9001, '2026-03-02', 'insurance', 1)",
       true, false},
      {"an entry changed", "UPDATE journal SET amount = 6 WHERE id = 1", true, false},
      {"an entry removed", "DELETE FROM journal WHERE id = 2", true, false},
      {"an entry already stored",
       "INSERT OR IGNORE INTO journal (id, character_id, date, ref_type, amount) VALUES (1, 9001, '2026-03-09', 'x', "
       "0)",
       false, false},
      {"a transaction",
       "INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, unit_price, is_buy) VALUES "
       "(1, 9001, '2026-03-01', 34, 1, 5, 1)",
       true, false},
      {"a snapshot replaced", "INSERT OR REPLACE INTO networth VALUES ('2026-03-01', 9001, 1, 2, 3, 4)", true, false},
      {"a job delivered", "UPDATE industry_jobs SET status = 'delivered' WHERE job_id = 1", true, false},
      {"a job listed again as it stood",
       "UPDATE industry_jobs SET status = COALESCE(NULL, status), end_date = COALESCE(NULL, end_date), cost = "
       "COALESCE(NULL, cost) WHERE job_id = 1",
       false, false},
      {"a new job",
       "INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, runs, units, start_date, "
       "end_date, status) VALUES (2, 9001, 3, 691, 1, 1, '2026-03-01', '2026-03-02', 'active')",
       true, false},
      {"a ledger figure grown",
       "INSERT INTO mining_ledger VALUES (9001, '2026-03-01', 1230, 30000142, 12) ON CONFLICT (character_id, date, "
       "type_id, solar_system_id) DO UPDATE SET quantity = excluded.quantity",
       false, true},
      {"a tick", "INSERT INTO mining_ticks VALUES (1700000000, 9001, 1230, 30000142, 2, 600)", false, true},
      {"a ledger figure removed", "DELETE FROM mining_ledger", false, true},
      {"a check", "INSERT OR REPLACE INTO mining_checks VALUES (9001, 1700000000)", false, false},
      {"PLEX's history",
       "INSERT INTO market_history (region_id, type_id, date, average) VALUES (19000001, 44992, '2026-03-01', 5)",
       false, false},
      {"a setting", "INSERT OR REPLACE INTO settings VALUES ('finance_synced_at', '\"2026-03-01T00:00:00Z\"')", false,
       false},
  };
  for (const Case& c : kCases) {
    // Taken anew before each write, so a case is judged by its own change and not by those before
    // it.
    ArchiveMarker finance = marker(FINANCE_ARCHIVE);
    ArchiveMarker mining = marker(MINING_ARCHIVE);
    db_.exec(c.sql);
    EXPECT_EQ(marker(FINANCE_ARCHIVE) != finance, c.moves_finance) << c.write;
    EXPECT_EQ(marker(MINING_ARCHIVE) != mining, c.moves_mining) << c.write;
  }
}

TEST_F(ArchiveMarkerTest, AWriteRolledBackLeavesTheMarker) {
  ArchiveMarker before = marker(FINANCE_ARCHIVE);
  // An explicit transaction; without it each statement would commit by itself and there would be
  // nothing to roll back.
  db_.exec("BEGIN");
  db_.exec(
      "INSERT INTO journal (id, character_id, date, ref_type, amount) VALUES (1, 9001, '2026-03-01', 'insurance', 1)");
  EXPECT_NE(marker(FINANCE_ARCHIVE), before) << "inside the writing transaction";
  db_.exec("ROLLBACK");
  // The marker returns to its exact old value, so whatever was read at that value is valid again
  // after the rollback.
  EXPECT_EQ(marker(FINANCE_ARCHIVE), before);
}

TEST_F(ArchiveMarkerTest, ADroppedTableMovesTheMarker) {
  ArchiveMarker before = marker(FINANCE_ARCHIVE);
  // SQLite fires no delete triggers for DROP TABLE, so counting changed rows alone would miss
  // this.
  db_.exec("DROP TABLE journal");
  EXPECT_NE(marker(FINANCE_ARCHIVE), before);
}

TEST_F(ArchiveMarkerTest, EachNewDatabaseStartsAtItsOwnCounter) {
  // Opens a fresh file and reads only the counter. The two databases have the same tables and no
  // entries, so only the starting value can tell them apart; with equal starts, figures kept for
  // one could pass as current for the other.
  auto started = [&](const char* name) {
    core::AppDb db = core::open_app_db(home_.root() / name).value();
    return read_archive_marker(db, FINANCE_ARCHIVE).value().counter;
  };
  EXPECT_NE(started("one.db"), started("two.db"));
}

TEST_F(ArchiveMarkerTest, AnArchiveWithoutACounterIsAnError) {
  // An unknown archive comes back as an error value with its name in the text, not as a marker
  // with a zero counter.
  auto missing = read_archive_marker(db_, "wormholes");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no change counter for wormholes");
  // With the whole counter table gone the read still returns an error instead of throwing.
  db_.exec("DROP TABLE archive_changes");
  EXPECT_FALSE(read_archive_marker(db_, FINANCE_ARCHIVE));
}

}  // namespace
}  // namespace brelvix::app
