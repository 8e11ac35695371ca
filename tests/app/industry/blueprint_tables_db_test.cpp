/*
 * Runs the readers of item types and blueprints against an in-memory SQLite database that the
 * fixture fills with empty tables before each test. A test adds its rows, or replaces or drops a
 * table, and then checks the map the reader returns, keyed by type or blueprint id. Bad data is
 * handled at two levels: an unreadable or incomplete entry is left out and the rest is kept, while
 * a missing table fails the whole read with an error that names it.
 */
#include "app/industry/blueprint_tables_db.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using domain::ManufacturingBlueprint;
using domain::TypeInfoRow;

// Only the tables and columns the readers use, declared as the universe database does.
constexpr const char* kSchema = R"(
CREATE TABLE type_info (id INTEGER PRIMARY KEY, name TEXT NOT NULL, group_id INTEGER NOT NULL,
  group_name TEXT NOT NULL, category_id INTEGER NOT NULL, category_name TEXT NOT NULL,
  meta_group INTEGER, portion INTEGER NOT NULL, volume REAL NOT NULL, market INTEGER NOT NULL);
CREATE TABLE bp_activity (bp_id INTEGER NOT NULL, activity TEXT NOT NULL, time INTEGER NOT NULL,
  product_id INTEGER, product_qty INTEGER, PRIMARY KEY (bp_id, activity));
CREATE TABLE bp_materials (bp_id INTEGER NOT NULL, material_id INTEGER NOT NULL, qty INTEGER NOT NULL);
CREATE TABLE bp_skills (bp_id INTEGER NOT NULL, skill_id INTEGER NOT NULL, level INTEGER NOT NULL);
)";

class UniverseFixture : public ::testing::Test {
 protected:
  // An in-memory database lives only as long as its connection, and GoogleTest builds a new
  // fixture object for each test, so a table dropped in one test is back in the next.
  SQLite::Database db{":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE};
  void SetUp() override { db.exec(kSchema); }
};

TEST_F(UniverseFixture, TypeRowsSkipUnreadableRows) {
  // The fixture's own table has no NOT NULL or type checks so that bad rows can exist.
  db.exec("DROP TABLE type_info");
  // Columns declared without a type keep values as inserted, so '1' stays text and is not turned
  // into an integer. Row 35 fails on its NULL name, 36 on a text volume, 37 on a text portion and
  // 38 on a text meta group. Row 34 stays, because a NULL meta group is allowed and means none.
  db.exec(R"(CREATE TABLE type_info (id, name, group_name, category_name, portion, volume, meta_group, market);
    INSERT INTO type_info VALUES (587, 'Rifter', 'Frigate', 'Ship', 1, 27289.0, 1, 1);
    INSERT INTO type_info VALUES (34, 'Tritanium', 'Mineral', 'Material', 1, 5, NULL, 2);
    INSERT INTO type_info VALUES (35, NULL, 'Mineral', 'Material', 1, 0.01, NULL, 1);
    INSERT INTO type_info VALUES (36, 'Mexallon', 'Mineral', 'Material', 1, 'big', NULL, 1);
    INSERT INTO type_info VALUES (37, 'Isogen', 'Mineral', 'Material', '1', 0.01, NULL, 1);
    INSERT INTO type_info VALUES (38, 'Nocxium', 'Mineral', 'Material', 1, 0.01, 'x', 0);)");
  auto rows = collect_type_info_rows(db);
  ASSERT_TRUE(rows) << rows.error();
  ASSERT_EQ(rows->size(), 2u);
  const TypeInfoRow& rifter = rows->at(587);
  EXPECT_EQ(rifter.name, "Rifter");
  EXPECT_EQ(rifter.group_name, "Frigate");
  EXPECT_EQ(rifter.category_name, "Ship");
  EXPECT_EQ(rifter.meta_group, 1);
  EXPECT_TRUE(rifter.market);
  const TypeInfoRow& tritanium = rows->at(34);
  EXPECT_EQ(tritanium.volume, 5.0);  // an integer volume reads as a float
  EXPECT_FALSE(tritanium.meta_group);
  EXPECT_TRUE(tritanium.market);  // any non-zero value
}

TEST_F(UniverseFixture, EmptyAndMissingTables) {
  // An empty table is a valid read with no rows, unlike the missing one below, which is an error.
  auto rows = collect_type_info_rows(db);
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  db.exec("DROP TABLE type_info");
  EXPECT_NE(collect_type_info_rows(db).error().find("type_info"), std::string::npos);
}

TEST_F(UniverseFixture, BlueprintsWithMaterialsAndSkills) {
  // Blueprint 681 also has a research row, which must not disturb its manufacturing one. The id
  // 999 appears only among the materials and skills, and such rows don't create a blueprint.
  db.exec(R"(
    INSERT INTO bp_activity VALUES (681, 'manufacturing', 6000, 587, 1);
    INSERT INTO bp_activity VALUES (681, 'research_material', 2100, NULL, NULL);
    INSERT INTO bp_activity VALUES (682, 'manufacturing', 600, 210, 100);
    INSERT INTO bp_activity VALUES (683, 'manufacturing', 600, 211, NULL);
    INSERT INTO bp_activity VALUES (684, 'manufacturing', 600, 212, 0);
    INSERT INTO bp_activity VALUES (685, 'manufacturing', 600, NULL, 1);
    INSERT INTO bp_activity VALUES (686, 'manufacturing', 600, 214, 1);
    INSERT INTO bp_materials VALUES (681, 34, 32000), (681, 35, 6000), (682, 34, 50), (683, 34, 1),
                                    (684, 34, 1), (685, 34, 1), (999, 34, 5);
    INSERT INTO bp_skills VALUES (681, 3380, 1), (999, 3380, 5);)");
  auto blueprints = load_blueprint_tables(db);
  ASSERT_TRUE(blueprints) << blueprints.error();
  EXPECT_EQ(blueprints->size(), 4u);  // 685 has no product, 686 no materials
  const ManufacturingBlueprint& rifter = blueprints->at(681);
  EXPECT_EQ(rifter.product_id, 587);
  EXPECT_EQ(rifter.product_qty, 1);
  EXPECT_EQ(rifter.time, 6000);
  ASSERT_EQ(rifter.materials.size(), 2u);
  // Materials are checked by position: 35 was inserted after 34 and comes second.
  EXPECT_EQ(rifter.materials[1].material_id, 35);
  EXPECT_EQ(rifter.materials[1].qty, 6000);
  ASSERT_EQ(rifter.skills.size(), 1u);
  EXPECT_EQ(rifter.skills[0].skill_id, 3380);
  EXPECT_EQ(blueprints->at(682).product_qty, 100);
  // A product quantity of NULL (683) or 0 (684) reads as 1, while the 100 of 682 above is kept.
  EXPECT_EQ(blueprints->at(683).product_qty, 1);
  EXPECT_EQ(blueprints->at(684).product_qty, 1);
}

TEST_F(UniverseFixture, MissingSkillsTableFailsTheWholeRead) {
  // The blueprint has its activity and a material, so only the dropped table can make the read
  // fail. An empty skill list would not do instead, since it is what a blueprint that needs no
  // skills has, such as 682 in the test above.
  db.exec("INSERT INTO bp_activity VALUES (681, 'manufacturing', 6000, 587, 1);"
          "INSERT INTO bp_materials VALUES (681, 34, 1); DROP TABLE bp_skills;");
  auto blueprints = load_blueprint_tables(db);
  ASSERT_FALSE(blueprints);
  EXPECT_NE(blueprints.error().find("bp_skills"), std::string::npos);
}

}  // namespace
}  // namespace brelvix::app
