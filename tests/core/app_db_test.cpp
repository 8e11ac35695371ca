/*
 * Checks that open_app_db creates the app's SQLite file or brings an older one up to
 * APP_DB_VERSION, with SQLite's user_version telling how far a file has come. The upgrade tests
 * build an older file with apply_scripts_up_to, close it, and open it again through open_app_db to
 * look at rows, defaults and version. The others cover a new file, a failing script, a file from a
 * later version and several processes opening at once. Each test works in its own temporary home,
 * so no database is shared between tests.
 */
#include "core/app_db.hpp"

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

using testing::TempHome;

// SQLite keeps this number in the file header and reports 0 for a file in which it was never set.
int64_t user_version(SQLite::Database& db) { return db.execAndGet("PRAGMA user_version").getInt64(); }

// sqlite_master lists tables, indexes, triggers and views together, so the result mixes them. The
// filter leaves out SQLite's internal objects, such as automatic indexes.
std::vector<std::string> schema_names(SQLite::Database& db) {
  std::vector<std::string> names;
  SQLite::Statement query(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
  while (query.executeStep()) names.push_back(query.getColumn(0).getString());
  return names;
}

// Brings a fresh file to `version` with the same scripts the runner uses.
void apply_scripts_up_to(const std::filesystem::path& path, size_t version) {
  SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // Script i takes a file from version i to i + 1, so version 4 means running indexes 0 to 3. The
  // version must not exceed the number of scripts, since the index isn't checked here.
  for (size_t i = 0; i < version; ++i) db.exec(std::string(app_db_migrations()[i]));
  db.exec("PRAGMA user_version = " + std::to_string(version));
}

TEST(OpenAppDb, NewFileGetsEveryTableAndIndexInWalMode) {
  TempHome home;
  // The "nested" folder isn't made by the test, so open_app_db has to create missing parent
  // folders itself.
  auto path = home.data() / "nested" / "brelvix.db";
  auto db = open_app_db(path);
  ASSERT_TRUE(db) << db.error();
  EXPECT_EQ(user_version(*db), APP_DB_VERSION);
  EXPECT_EQ(db->execAndGet("PRAGMA journal_mode").getString(), "wal");
  // The list must stay in the byte order that the query's ORDER BY gives, for example "dscans"
  // before "dscans_system". A script that adds or drops a table, index or trigger changes this
  // list.
  std::vector<std::string> want = {"archive_changes",
                                   "dscans",        "dscans_system",  "gank_kills",     "gank_kills_time",
                                   "industry_jobs", "industry_jobs_added", "industry_jobs_changed",
                                   "industry_jobs_product", "industry_jobs_removed",
                                   "journal", "journal_added", "journal_changed", "journal_char_date", "journal_removed",
                                   "jumps",         "jumps_char_ts",  "jumps_from_to_ts", "market_history", "mining_checks",
                                   "mining_ledger", "mining_ledger_added", "mining_ledger_changed", "mining_ledger_date",
                                   "mining_ledger_removed", "mining_ticks", "mining_ticks_added", "mining_ticks_changed",
                                   "mining_ticks_removed", "mining_ticks_ts", "networth", "networth_added",
                                   "networth_changed", "networth_removed",
                                   "pi_daily",      "settings",       "signatures",     "skill_plans",
                                   "transactions",  "transactions_added", "transactions_changed",
                                   "transactions_removed", "tx_char_date",   "wh_links"};
  EXPECT_EQ(schema_names(*db), want);
}

TEST(OpenAppDb, VersionOneRowsSurviveAndIdsBecomePerPilot) {
  TempHome home;
  auto path = home.data() / "brelvix.db";
  std::filesystem::create_directories(home.data());
  apply_scripts_up_to(path, 1);
  {
    // The inner block closes this connection before open_app_db runs, so the migration doesn't
    // compete with a second handle.
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE);
    // The values are given by position, so they depend on the column order of version 1 and not on
    // that of the current schema.
    db.exec("INSERT INTO journal VALUES (7, 1, '2026-01-01', 'bounty', 12.5, 100.25, 3, 4, 'note')");
    db.exec("INSERT INTO transactions VALUES (9, 1, '2026-01-02', 34, 10, 5.5, 1, 60003760, 42)");
  }
  auto db = open_app_db(path);
  ASSERT_TRUE(db) << db.error();
  EXPECT_EQ(user_version(*db), APP_DB_VERSION);
  SQLite::Statement row(*db, "SELECT id, character_id, date, ref_type, amount, balance, first_party_id, "
                             "second_party_id, description FROM journal");
  ASSERT_TRUE(row.executeStep());
  EXPECT_EQ(row.getColumn(0).getInt64(), 7);
  EXPECT_EQ(row.getColumn(4).getDouble(), 12.5);
  EXPECT_EQ(row.getColumn(5).getDouble(), 100.25);
  EXPECT_EQ(row.getColumn(8).getString(), "note");
  EXPECT_EQ(db->execAndGet("SELECT unit_price FROM transactions WHERE transaction_id = 9").getDouble(), 5.5);
  // Another pilot may now reuse the same ids.
  EXPECT_NO_THROW(db->exec("INSERT INTO journal VALUES (7, 2, '2026-01-01', 'bounty', 1, NULL, NULL, NULL, NULL)"));
  // Transaction 9 already belongs to pilot 1. The insert for pilot 2 passes only if uniqueness
  // covers the pilot as well as the id.
  EXPECT_NO_THROW(db->exec("INSERT INTO transactions VALUES (9, 2, '2026-01-02', 34, 1, 1, 0, NULL, NULL)"));
}

TEST(OpenAppDb, VersionFourLinksGetTheNewColumnDefaults) {
  TempHome home;
  auto path = home.data() / "brelvix.db";
  std::filesystem::create_directories(home.data());
  apply_scripts_up_to(path, 4);
  {
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE);
    // Only columns that exist at version 4 are named. The ones read below come from later scripts
    // and must be filled by their defaults for this old row.
    db.exec("INSERT INTO wh_links (a, b, kind, first_seen, last_seen) VALUES (1, 2, 'wh', 10, 20)");
  }
  auto db = open_app_db(path);
  ASSERT_TRUE(db) << db.error();
  SQLite::Statement row(*db, "SELECT code, sig_a, sig_b, life FROM wh_links");
  ASSERT_TRUE(row.executeStep());
  EXPECT_EQ(row.getColumn(0).getString(), "");
  EXPECT_EQ(row.getColumn(2).getString(), "");
  EXPECT_EQ(row.getColumn(3).getDouble(), 86400);
}

TEST(OpenAppDb, AFailingScriptRollsBackAndKeepsTheVersion) {
  TempHome home;
  auto path = home.data() / "brelvix.db";
  std::filesystem::create_directories(home.data());
  // At version 6 the next script to run is number 7, at index 6, the one that the clashing table
  // below makes fail.
  apply_scripts_up_to(path, 6);
  {
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE);
    db.exec("CREATE TABLE mining_checks (x INTEGER)");  // script 7 creates it again and fails
  }
  auto db = open_app_db(path);
  ASSERT_FALSE(db);
  EXPECT_NE(db.error().find("already exists"), std::string::npos) << db.error();
  // The file is opened directly and read-only, so looking at the result can't run the scripts
  // again or change anything.
  SQLite::Database raw(path.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(user_version(raw), 6);
  // A full open creates mining_ledger. Its absence, together with the unchanged version, shows
  // that no half-built schema stays behind.
  EXPECT_FALSE(raw.tableExists("mining_ledger"));
}

TEST(OpenAppDb, LaterVersionsOpenWithoutScripts) {
  TempHome home;
  auto path = home.data() / "brelvix.db";
  std::filesystem::create_directories(home.data());
  {
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // The file gets a version one above the current one but no tables. That makes it visible below
    // whether any script ran: even "settings" must be missing, and the version must not be
    // lowered.
    db.exec("PRAGMA user_version = " + std::to_string(APP_DB_VERSION + 1));
  }
  auto db = open_app_db(path);
  ASSERT_TRUE(db) << db.error();
  EXPECT_EQ(user_version(*db), APP_DB_VERSION + 1);
  EXPECT_FALSE(db->tableExists("settings"));
}

TEST(OpenAppDb, ConcurrentFirstOpensFromSeparateProcessesBothSucceed) {
  TempHome home;
  auto path = home.data() / "brelvix.db";
  std::filesystem::create_directories(home.data());
  // Two processes share no in-process lock, so the transactions alone must keep them apart.
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The database is opened after the fork, inside the child. SQLite connections must not be
      // carried across a fork.
      auto db = open_app_db(path);
      if (!db) fprintf(stderr, "child: %s\n", db.error().c_str());
      // _exit skips destructors, so a child doesn't destroy its copy of the temporary home while
      // the others still use the folder. The exit code carries the result to the parent.
      _exit(db ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashed fails here too, because WIFEXITED is false when a signal ended it.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto db = open_app_db(path);
  ASSERT_TRUE(db);
  EXPECT_EQ(user_version(*db), APP_DB_VERSION);
}

}  // namespace
}  // namespace brelvix::core
