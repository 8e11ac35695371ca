/*
 * Checks the star map database as a file that is replaced whole. A save builds a temporary file
 * beside the live one and puts it in place, so a failed save must leave the old map readable and a
 * reader of the old file must be able to finish. Read-only connections are kept for reuse until
 * the path names a new file. The tests save small maps with different region ids and build
 * numbers, then read them back to see which file a connection is looking at.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include <fstream>

#include <gtest/gtest.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sde/universe_save.hpp"
#include "sde_fixture.hpp"
#include "support/sqlite_checks.hpp"

namespace brelvix::core {
namespace {

class UniverseDb : public ::testing::Test {
 protected:
  UniverseDb() { config_reload(); }
  testing::TempHome home_;
  std::filesystem::path path_ = universe_db_path();

  // Opening creates the file and its meta table when they are missing. The old rows are deleted
  // first, so a row left out of the list is really absent. A failed ASSERT leaves this helper
  // only, not the test that called it.
  void write_meta(const std::vector<std::pair<std::string, std::string>>& rows) {
    auto db = open_universe_db(path_);
    ASSERT_TRUE(db) << db.error();
    (*db)->exec("DELETE FROM meta");
    for (const auto& [key, value] : rows) ASSERT_TRUE(write_universe_meta(path_, key, value));
  }

  // Opens a connection of its own for each count, so it reads whatever file is at the path now. A
  // table name can't be bound as a parameter and is joined into the SQL.
  int64_t count(const std::string& table) {
    SQLite::Database db(path_.string(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT count(*) FROM " + table).getInt64();
  }
};

// The region id is a parameter so that two saved maps can be told apart: 10000001 gives regions
// 10000001 and 10000002. The two K162 rows share a code on purpose, and the gate leads to
// 30000002, which is not among the systems; a save accepts both.
SdeData small_map(int64_t first_region) {
  SdeData data;
  data.regions = {{first_region, "Alpha"}, {first_region + 1, "Beta"}};
  data.systems = {{30000001, "Jita", 20000020, first_region, 0.9459, std::nullopt},
                  {31000001, "J100001", 21000001, first_region + 1, -1.0, 3}};
  data.gates = {{30000001, 30000002}};
  data.wh_types = {{"K162", 30583, 1.0, 960.0, std::nullopt, std::nullopt, std::nullopt},
                   {"K162", 30584, 2.0, 1.0, 2.0, 3.0, 4.0}};
  data.market_types = {{34, "Tritanium", 18, 0.01}};
  data.agents = {{3008416, "Agent", 4, "BasicAgent", "Security", true, 1000035, "Caldari Navy", 500001,
                  "Caldari State", false, 60003760, 30000142}};
  data.item_tables.type_info = {{34, "Tritanium", 18, "Mineral", 4, "Material", std::nullopt, 1, 0.01, true}};
  data.item_tables.type_attrs = {{587, 4, 1067000.0}};
  data.planets = {{40000002, 30000001, 11, 1}};
  return data;
}

TEST_F(UniverseDb, TheInstalledBuildNeedsSchemaAboveNineAndAnIntegerBuild) {
  EXPECT_FALSE(read_sde_build(path_));
  EXPECT_FALSE(std::filesystem::exists(path_)) << "reading never creates the file";
  struct Case {
    const char* schema;
    const char* build;
    std::optional<int64_t> want;
  };
  // The whole text has to be an integer: "+10" is read as 10, while " 10" and "3001.0" are
  // refused. A negative build is still a build. A null pointer leaves the row out, and either row
  // missing means no installed map.
  const Case cases[] = {{"10", "3001", 3001}, {"+10", "3001", 3001}, {"11", "-5", -5},  {"9", "3001", std::nullopt},
                        {"ten", "3001", std::nullopt}, {" 10", "3001", std::nullopt}, {"10", "3001.0", std::nullopt},
                        {"10", nullptr, std::nullopt}, {nullptr, "3001", std::nullopt}};
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> rows;
    if (c.schema) rows.emplace_back("schema", c.schema);
    if (c.build) rows.emplace_back("build", c.build);
    write_meta(rows);
    EXPECT_EQ(read_sde_build(path_), c.want) << (c.schema ? c.schema : "-") << " " << (c.build ? c.build : "-");
  }
}

TEST_F(UniverseDb, SaveWritesEveryTableAndTheMetaRows) {
  // Puts a database with a check time in place, so the test can see that the save does not carry
  // old meta rows over.
  ASSERT_TRUE(write_universe_meta(path_, "checked_at", "1"));
  auto saved = save_universe_db(path_, 3001, small_map(10000001));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(read_sde_build(path_), 3001);
  EXPECT_EQ(read_universe_meta(path_, "schema"), "10");
  EXPECT_FALSE(read_universe_meta(path_, "checked_at")) << "a save starts a new meta table";
  EXPECT_EQ(count("regions"), 2);
  EXPECT_EQ(count("wh_types"), 1) << "the later row of a code replaces the earlier";
  EXPECT_EQ(count("planets"), 1);
  EXPECT_EQ(count("type_attrs"), 1);
  SQLite::Database db(path_.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("SELECT type_id FROM wh_types WHERE code = 'K162'").getInt64(), 30584);
  EXPECT_TRUE(db.execAndGet("SELECT wh_class FROM systems WHERE id = 30000001").isNull());
  // The map holds the wormhole figures as floating point values such as 2.0, but the column has to
  // store a whole number.
  EXPECT_EQ(db.execAndGet("SELECT typeof(target_class) FROM wh_types").getString(), "integer");
  // SQLite names the indexes it makes for UNIQUE and PRIMARY KEY with the prefix sqlite_, so only
  // those created by name are counted.
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'").getInt(), 9);
  EXPECT_EQ(db.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'table'").getInt(), 25);
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp"));
}

TEST_F(UniverseDb, AFailedSaveKeepsTheOldDatabaseAndRemovesItsTemporaryFile) {
  ASSERT_TRUE(save_universe_db(path_, 3000, small_map(10000001)));
  std::ofstream(path_.string() + ".tmp") << "left by a crash";
  SdeData duplicate = small_map(20000001);
  // small_map already holds region 20000001, so this third row breaks the unique id while the save
  // is writing.
  duplicate.regions.push_back({20000001, "Again"});

  auto saved = save_universe_db(path_, 3001, duplicate);

  ASSERT_FALSE(saved);
  // The error is about the duplicate and not about the leftover text, so the leftover file was
  // cleared before writing began.
  EXPECT_NE(saved.error().find("UNIQUE"), std::string::npos) << saved.error();
  EXPECT_EQ(read_sde_build(path_), 3000);
  SQLite::Database db(path_.string(), SQLite::OPEN_READONLY);
  EXPECT_EQ(db.execAndGet("SELECT min(id) FROM regions").getInt64(), 10000001);
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp"));
  // SQLite keeps its rollback journal beside the database under this name, and it has to go along
  // with the temporary file.
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp-journal"));
}

TEST_F(UniverseDb, AReaderOfTheOldFileKeepsWorkingAndTheNextOpenSeesTheNewBuild) {
  ASSERT_TRUE(save_universe_db(path_, 3000, small_map(10000001)));
  auto reader = open_universe_db_read_only(path_);
  ASSERT_TRUE(reader) << reader.error();
  EXPECT_EQ((*reader)->execAndGet("SELECT name FROM regions WHERE id = 10000001").getString(), "Alpha");

  // The reader is still open here. Its file stays readable after another one takes over the path,
  // so it goes on seeing build 3000 while new opens see 3001.
  ASSERT_TRUE(save_universe_db(path_, 3001, small_map(20000001)));

  EXPECT_EQ((*reader)->execAndGet("SELECT count(*) FROM regions WHERE id = 10000001").getInt(), 1);
  EXPECT_EQ((*reader)->execAndGet("SELECT value FROM meta WHERE key = 'build'").getString(), "3000");
  EXPECT_EQ(read_sde_build(path_), 3001);
  auto fresh = open_universe_db_read_only(path_);
  ASSERT_TRUE(fresh);
  EXPECT_EQ((*fresh)->execAndGet("SELECT count(*) FROM regions WHERE id = 20000001").getInt(), 1);
}

TEST_F(UniverseDb, AReaderLeavesItsConnectionToTheNextUntilANewImportReplacesTheFile) {
  ASSERT_TRUE(save_universe_db(path_, 3000, small_map(10000001)));
  {
    auto reader = open_universe_db_read_only(path_);
    ASSERT_TRUE(reader) << reader.error();
    testing::mark_connection(**reader);
  }
  {
    auto next = open_universe_db_read_only(path_);
    ASSERT_TRUE(next);
    EXPECT_TRUE(testing::is_marked(**next));
  }
  // Nobody is using the connection now, yet the file is still held open for the next reader.
  EXPECT_EQ(testing::held_files(path_).present, 1);

  ASSERT_TRUE(save_universe_db(path_, 3001, small_map(20000001)));
  auto after_import = open_universe_db_read_only(path_);
  ASSERT_TRUE(after_import);
  EXPECT_FALSE(testing::is_marked(**after_import));
  EXPECT_EQ((*after_import)->execAndGet("SELECT value FROM meta WHERE key = 'build'").getString(), "3001");
  EXPECT_EQ(testing::held_files(path_).removed, 0) << "the replaced file is let go of";
}

TEST_F(UniverseDb, WhenTheLiveFileCannotBeReplacedTheCopyIsTriedAndItsFailureReturned) {
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  testing::SdeLogCapture log;
  // A folder that is not empty can't be replaced by a file, so each try fails, and so does the
  // copy that follows.
  std::filesystem::create_directories(path_ / "in the way");
  auto start = clock.monotonic_now();

  auto saved = save_universe_db(path_, 3001, small_map(10000001));

  ASSERT_FALSE(saved);
  // The time is read from the manual clock: 20 × 250 ms = 5 s.
  EXPECT_EQ(clock.monotonic_now() - start, std::chrono::seconds(5)) << "20 tries, 250 ms apart";
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("warning universe.db is in use (")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("); copying the new map in one transaction")) << lines[0];
  EXPECT_TRUE(std::filesystem::is_directory(path_ / "in the way"));
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp"));
}

TEST_F(UniverseDb, ReadOnlyOpenNeverCreatesAndCannotWrite) {
  EXPECT_FALSE(open_universe_db_read_only(path_));
  EXPECT_FALSE(std::filesystem::exists(path_));
  ASSERT_TRUE(save_universe_db(path_, 3000, small_map(10000001)));
  auto reader = open_universe_db_read_only(path_);
  ASSERT_TRUE(reader);
  EXPECT_THROW((*reader)->exec("DELETE FROM regions"), SQLite::Exception);
}

}  // namespace
}  // namespace brelvix::core
