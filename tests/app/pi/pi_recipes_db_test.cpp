/*
 * Reads planetary recipes from small SQLite files built for each test and checks what the loader
 * makes of them. A missing file, a missing table and an empty table all give the same "not loaded"
 * message, while a database that has schematics but can't be read further gives SQLite's own
 * error. The last test mixes sound rows with broken ones: the loader drops the broken rows and
 * still returns the rest.
 */
#include "app/pi/pi_recipes_db.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using domain::PiSchematic;

// These are ordinary SQLite tables, so an INTEGER column accepts text that isn't a number. The
// tests rely on this to store rows such as a cycle of 'slow'.
constexpr const char* PI_TABLES = R"(
  CREATE TABLE pi_schematics (id INTEGER PRIMARY KEY, name TEXT NOT NULL, cycle INTEGER NOT NULL,
    output_id INTEGER NOT NULL, output_qty INTEGER NOT NULL);
  CREATE TABLE pi_inputs (schematic_id INTEGER NOT NULL, type_id INTEGER NOT NULL, qty INTEGER NOT NULL);
  CREATE TABLE pi_pins (schematic_id INTEGER NOT NULL, pin_id INTEGER NOT NULL, pin_name TEXT NOT NULL);
)";

class PiRecipesDb : public ::testing::Test {
 protected:
  // Creates the file at the first call and adds to it at later ones, so a test can build its
  // database in steps. The connection closes on return, before the loader opens the file.
  std::filesystem::path make_universe(const char* sql) {
    SQLite::Database db(path_.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(sql);
    return path_;
  }

  std::filesystem::path dir_ = brelvix::testing::make_temp_dir("pi-recipes");
  // Built from dir_, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::filesystem::path path_ = dir_ / "universe.db";

  ~PiRecipesDb() override { std::filesystem::remove_all(dir_); }
};

TEST_F(PiRecipesDb, WithoutSchematicsThePlayerIsToldTheyAreStillToCome) {
  EXPECT_EQ(load_pi_recipes(path_).error(), PI_RECIPES_NOT_LOADED);
  EXPECT_FALSE(std::filesystem::exists(path_)) << "a reader never creates the file";
  make_universe("CREATE TABLE systems (id INTEGER PRIMARY KEY, name TEXT, security REAL);");
  EXPECT_EQ(load_pi_recipes(path_).error(), PI_RECIPES_NOT_LOADED);
  // The tables exist now but hold no rows, which counts as not loaded and not as an empty list of
  // recipes.
  make_universe(PI_TABLES);
  EXPECT_EQ(load_pi_recipes(path_).error(), PI_RECIPES_NOT_LOADED);
}

TEST_F(PiRecipesDb, AMissingInputsTableGivesTheDatabaseError) {
  // One schematic is stored, so the loader gets past the "not loaded" check and fails at the
  // inputs.
  make_universe(R"(CREATE TABLE pi_schematics (id INTEGER PRIMARY KEY, name TEXT NOT NULL,
      cycle INTEGER NOT NULL, output_id INTEGER NOT NULL, output_qty INTEGER NOT NULL);
      INSERT INTO pi_schematics VALUES (65, 'Water', 1800, 3645, 20);)");
  auto recipes = load_pi_recipes(path_);
  ASSERT_FALSE(recipes);
  EXPECT_NE(recipes.error().find("pi_inputs"), std::string::npos) << recipes.error();
}

TEST_F(PiRecipesDb, ReadsSchematicsInputsAndPinWords) {
  make_universe(PI_TABLES);
  // The damaged rows are a text cycle, a text type id, and an input and a pin of schematic 99,
  // which doesn't exist.
  make_universe(R"(
    INSERT INTO pi_schematics VALUES (65, 'Water', 1800, 3645, 20), (70, 'Coolant', 3600, 9832, 5),
      (80, 'Broken', 'slow', 9, 1);
    INSERT INTO pi_inputs VALUES (70, 9828, 40), (70, 3645, 40), (65, 2268, 3000), (99, 1, 1),
      (65, 'lots', 1);
    INSERT INTO pi_pins VALUES (65, 2469, 'Barren Basic Industry Facility'),
      (65, 2471, '  Barren Advanced Industry Facility'), (65, 2473, 'Temperate Basic Industry Facility'),
      (70, 2474, '   '), (99, 2475, 'Gas Basic Industry Facility');
  )");
  auto recipes = load_pi_recipes(path_);
  ASSERT_TRUE(recipes) << recipes.error();
  ASSERT_EQ(recipes->size(), 2u);
  // Looks recipes up by id, so the test doesn't fix their order; the id has to be there.
  auto by_id = [&](int64_t id) {
    return *std::find_if(recipes->begin(), recipes->end(),
                         [&](const auto& s) { return s.id == id; });
  };
  PiSchematic water = by_id(65);
  EXPECT_EQ(water.name, "Water");
  EXPECT_EQ(water.cycle, 1800.0);
  EXPECT_EQ(water.output_id, 3645);
  EXPECT_EQ(water.output_qty, 20);
  ASSERT_EQ(water.inputs.size(), 1u);
  EXPECT_EQ(water.inputs[0].type_id, 2268);
  EXPECT_EQ(water.inputs[0].qty, 3000);
  // Only the first word of a pin name is kept, without leading spaces and once each, so the two
  // Barren facilities become one entry.
  EXPECT_EQ(water.pins, (std::vector<std::string>{"Barren", "Temperate"}));
  PiSchematic coolant = by_id(70);
  ASSERT_EQ(coolant.inputs.size(), 2u);
  // Inputs keep the order in which they were stored, not the order of their ids.
  EXPECT_EQ(coolant.inputs[0].type_id, 9828);
  EXPECT_EQ(coolant.inputs[1].type_id, 3645);
  // A pin name of nothing but spaces has no first word and adds no entry.
  EXPECT_TRUE(coolant.pins.empty());
}

}  // namespace
}  // namespace brelvix::app
