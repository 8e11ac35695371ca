/*
 * Checks how the fitting tables are read from an SQLite universe database into memory, and how a
 * cache in front of that load decides when to read again. Tests build the database in steps:
 * create() makes the tables, fill() adds good rows mixed with rows of the wrong type, and exec()
 * makes later changes. The load must skip a bad row without failing, but report a missing file,
 * empty tables or a missing table as an error text. Helpers and load share only the file on disk,
 * so a helper closes its connection before the load opens the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/fitting/dogma_load.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using domain::DogmaTables;

// A universe database with only the tables and columns the dogma load reads.
class DogmaDatabase : public ::testing::Test {
 protected:
  // Makes only the folder, not the database, because one test needs the file to be absent at
  // first.
  void SetUp() override { dir_ = testing::make_temp_dir("brelvix-dogma-"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path path() const { return dir_ / "universe.db"; }

  // Pass false for a database that lacks the type_variants table altogether, which the load must
  // accept.
  void create(bool with_variants = true) {
    SQLite::Database db(path().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(R"(
      CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
      CREATE TABLE type_info (id INTEGER PRIMARY KEY, name TEXT NOT NULL, group_id INTEGER NOT NULL,
        group_name TEXT NOT NULL, category_id INTEGER NOT NULL, category_name TEXT NOT NULL,
        meta_group INTEGER, portion INTEGER NOT NULL, volume REAL NOT NULL, market INTEGER NOT NULL);
      CREATE TABLE dogma_attrs (id INTEGER PRIMARY KEY, name TEXT NOT NULL, default_value REAL NOT NULL,
        stackable INTEGER NOT NULL, high_is_good INTEGER NOT NULL);
      CREATE TABLE dogma_effects (id INTEGER PRIMARY KEY, name TEXT NOT NULL, category INTEGER NOT NULL,
        modifiers TEXT NOT NULL);
      CREATE TABLE type_attrs (type_id INTEGER NOT NULL, attr_id INTEGER NOT NULL, value REAL NOT NULL,
        PRIMARY KEY (type_id, attr_id));
      CREATE TABLE type_effects (type_id INTEGER NOT NULL, effect_id INTEGER NOT NULL,
        is_default INTEGER NOT NULL, PRIMARY KEY (type_id, effect_id));
    )");
    if (with_variants) {
      db.exec(
          "CREATE TABLE type_variants (type_id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL, meta_level "
          "INTEGER)");
    }
  }

  void exec(const char* sql) {
    // Without OPEN_CREATE, a call before create() throws instead of leaving an empty database
    // behind.
    SQLite::Database db(path().string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }

  // Needs create() first. The bad rows get in because SQLite keeps text in an INTEGER or REAL
  // column when it can't convert it; only an INTEGER PRIMARY KEY would refuse it. Variants aren't
  // filled here, as one test runs this without their table.
  void fill() {
    exec(R"(
      INSERT INTO meta VALUES ('schema', '10'), ('build', '3000001');
      INSERT INTO type_attrs VALUES (587, 37, 365.5), (587, 4, 1067000), (587, 'x', 1), (2881, 51, 2000);
      INSERT INTO type_effects VALUES (2881, 12, 0), (2881, 10, 1), ('bad', 10, 0);
      INSERT INTO dogma_effects VALUES
        (10, 'targetAttack', 1, '[]'),
        (12, 'hiPower', 0, '[{"domain":"shipID","func":"ItemModifier","modifiedAttributeID":4,"modifyingAttributeID":796}]'),
        (13, 'medPower', 0, 'not json'),
        (14, 'broken', 'active', '[]');
      INSERT INTO dogma_attrs VALUES (37, 'maxVelocity', 0, 0, 1), (4, 'mass', 0.5, 1, 0), (9, 'hp', 'x', 1, 1);
      INSERT INTO type_info VALUES
        (587, 'Rifter', 25, 'Frigate', 6, 'Ship', 1, 1, 27289, 1),
        (2881, '200mm AutoCannon II', 55, 'Projectile Weapon', 7, 'Module', NULL, 1, 5, 1),
        (2882, '200MM AUTOCANNON II', 55, 'Later name', 7, 'Module', 2, 1, 5, 1),
        (2883, 'Broken', 'x', 'Bad', 7, 'Module', NULL, 1, 5, 1);
    )");
  }

  std::filesystem::path dir_;
};

TEST_F(DogmaDatabase, LoadsEveryTableAndSkipsRowsOfTheWrongTypes) {
  create();
  fill();
  exec("INSERT INTO type_variants VALUES (2881, 2873, 5), (2882, 2873, 6)");
  auto loaded = load_dogma_tables(path());
  ASSERT_TRUE(loaded) << loaded.error();
  // The first star opens the expected and the second the pointer to the tables, so t is valid only
  // as long as loaded keeps them.
  const DogmaTables& t = **loaded;
  EXPECT_EQ(t.build, "3000001");
  EXPECT_EQ(t.type_attribute(587, 37), 365.5);
  EXPECT_EQ(t.type_attribute(587, 4), 1067000);  // an integer value reads as a number
  // Type 587 lacks attribute 9 and type 999 has no rows at all; both read as 0 instead of
  // throwing.
  EXPECT_EQ(t.type_attribute(587, 9), 0);
  EXPECT_EQ(t.type_attribute(999, 37), 0);
  // Only 587 and 2881 have attributes, and the row with 'x' as its attribute id adds nothing to
  // 587.
  EXPECT_EQ(t.type_attrs.size(), 2u);
  // Rows come in the database's own order, which may follow the key's index.
  EXPECT_THAT(t.type_effects.at(2881), ::testing::UnorderedElementsAre(10, 12));
  EXPECT_EQ(t.type_effects.size(), 1u);
  ASSERT_EQ(t.effects.size(), 3u);  // the row with a text category is skipped
  EXPECT_TRUE(t.effects.at(10).modifiers.empty());
  ASSERT_EQ(t.effects.at(12).modifiers.size(), 1u);
  EXPECT_EQ(t.effects.at(12).modifiers[0].modifyingAttributeID, 796);
  // The stored JSON names no operation, so the modifier falls back to 0.
  EXPECT_EQ(t.effects.at(12).modifiers[0].operation, 0);
  EXPECT_TRUE(t.effects.at(13).modifiers.empty());  // unreadable, still an effect
  EXPECT_EQ(t.effects.at(13).category, 0);
  EXPECT_FALSE(t.attributes.at(37).stackable);
  EXPECT_TRUE(t.attributes.at(37).high_is_good);
  EXPECT_EQ(t.attributes.at(4).default_value, 0.5);
  EXPECT_TRUE(t.attributes.at(4).stackable);
  EXPECT_FALSE(t.attributes.contains(9));
  EXPECT_EQ(t.attribute_names.at(37), "maxVelocity");
  EXPECT_EQ(t.type_groups.at(2881).group_id, 55);
  EXPECT_EQ(t.type_groups.at(587).category_id, 6);
  EXPECT_FALSE(t.type_groups.contains(2883));
  EXPECT_EQ(t.meta_groups.at(587), 1);
  // A NULL meta group is no wrong type: 2881 loses only this entry and keeps its group and name,
  // unlike 2883, whose text group id drops it from the groups.
  EXPECT_FALSE(t.meta_groups.contains(2881));
  EXPECT_EQ(t.group_names.at(55), "Projectile Weapon");        // the first row of a group names it
  EXPECT_EQ(t.types_by_name.at("200mm autocannon ii"), 2882);  // the later row of a name wins
  EXPECT_EQ(t.type_names.at(2881), "200mm AutoCannon II");
  EXPECT_EQ(t.type_names.at(2882), "200MM AUTOCANNON II");
  EXPECT_EQ(t.variant_parents.at(2882), 2873);
  // The parent 2873 has no row of its own and so isn't in its own list.
  EXPECT_EQ(t.variants.at(2873), (std::vector<int64_t>{2881, 2882}));
}

TEST_F(DogmaDatabase, LoadsWithoutAVariantsTable) {
  create(false);
  fill();
  auto loaded = load_dogma_tables(path());
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE((*loaded)->variants.empty());
  EXPECT_TRUE((*loaded)->variant_parents.empty());
}

TEST_F(DogmaDatabase, ExplainsWhyThereAreNoTables) {
  auto missing = load_dogma_tables(path());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "The star map isn't loaded yet.");
  EXPECT_FALSE(std::filesystem::exists(path()));  // reading never creates the database

  create();
  auto empty = load_dogma_tables(path());
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "The star map has no fitting data yet; it reloads by itself after this update.");

  // The tables are still empty at this point, yet the missing one is what gets reported, in
  // SQLite's words.
  exec("DROP TABLE type_effects");
  auto no_table = load_dogma_tables(path());
  ASSERT_FALSE(no_table);
  EXPECT_EQ(no_table.error(), "no such table: type_effects");
}

TEST_F(DogmaDatabase, CacheKeepsOnlyGoodLoadsAndFollowsTheBuild) {
  DogmaTablesCache cache;
  // A failed load must not be kept, or the same cache would go on giving this error after the
  // database is filled.
  EXPECT_EQ(cache.get(path()).error(), "The star map isn't loaded yet.");
  create();
  EXPECT_FALSE(cache.get(path()));
  fill();
  auto first = cache.get(path());
  ASSERT_TRUE(first);
  EXPECT_EQ(cache.get(path()).value(), *first);  // the same build is not read again
  exec("INSERT INTO meta VALUES ('checked_at', '1766300000')");
  EXPECT_EQ(cache.get(path()).value(), *first);  // a new check time is not a new build

  // The value and the build change together, because with the old build number the cache would go
  // on serving 365.5.
  exec(
      "UPDATE meta SET value = '3000002' WHERE key = 'build'; UPDATE type_attrs SET value = 400 WHERE "
      "attr_id = 37");
  auto second = cache.get(path());
  ASSERT_TRUE(second);
  // Compares pointers. This is meaningful because first still holds the old tables, so the new
  // ones can't be at the same address.
  EXPECT_NE(*second, *first);
  EXPECT_EQ((*second)->type_attribute(587, 37), 400);
  EXPECT_EQ((*first)->type_attribute(587, 37), 365.5);  // an earlier holder keeps its tables

  // A read-only file is fine: the load never writes.
  std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
  EXPECT_TRUE(load_dogma_tables(path()));
}

}  // namespace
}  // namespace brelvix::app
