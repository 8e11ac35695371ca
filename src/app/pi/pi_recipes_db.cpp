/*
 * Builds the recipe list from three tables, joined in memory by schematic id. The schematics are
 * read first into a map, then the input and pin rows are attached to the entries they name, and
 * rows for an unknown schematic are dropped. A failure in the first table becomes the sentence
 * about recipes still to come, while one in the other two passes on the database's own error. The
 * path overload opens a connection and hands over to the one that takes a database.
 */
#include "app/pi/pi_recipes_db.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <map>
#include <system_error>

#include "base/text.hpp"

namespace brelvix::app {

using domain::PiRecipes;
using domain::PiSchematic;

namespace {

using Schematics = std::map<int64_t, PiSchematic>;

// SQLite stores a type per value, not per column, and getInt64 would quietly read null or plain
// text as 0. Checking first keeps such a row from passing as id 0 or quantity 0.
bool integer_columns(SQLite::Statement& row, std::initializer_list<int> columns) {
  for (int column : columns) {
    if (!row.getColumn(column).isInteger()) return false;
  }
  return true;
}

// An older universe database lacks the table; a new import may not have filled it yet. Either
// way the player is told the recipes are still to come. Unreadable rows are passed over.
std::expected<Schematics, std::string> read_schematics(const SQLite::Database& universe) {
  Schematics schematics;
  try {
    SQLite::Statement rows(universe,
                           "SELECT id, name, cycle, output_id, output_qty FROM pi_schematics");
    while (rows.executeStep()) {
      SQLite::Column cycle = rows.getColumn(2);
      if (!integer_columns(rows, {0, 3, 4}) || !rows.getColumn(1).isText() ||
          !(cycle.isInteger() || cycle.isFloat())) {
        continue;
      }
      PiSchematic schematic;
      schematic.id = rows.getColumn(0).getInt64();
      schematic.name = rows.getColumn(1).getString();
      schematic.cycle = cycle.getDouble();
      schematic.output_id = rows.getColumn(3).getInt64();
      schematic.output_qty = rows.getColumn(4).getInt64();
      // The first row of an id wins, as emplace leaves an existing entry alone.
      schematics.emplace(schematic.id, std::move(schematic));
    }
  } catch (const SQLite::Exception&) {
    return std::unexpected(PI_RECIPES_NOT_LOADED);
  }
  if (schematics.empty()) return std::unexpected(PI_RECIPES_NOT_LOADED);
  return schematics;
}

// Lets SQLite's exceptions through to load_pi_recipes, which turns them into its error. Input rows
// aren't merged: two rows for the same type give two inputs.
void read_inputs(const SQLite::Database& universe, Schematics& schematics) {
  SQLite::Statement rows(universe, "SELECT schematic_id, type_id, qty FROM pi_inputs");
  while (rows.executeStep()) {
    if (!integer_columns(rows, {0, 1, 2})) continue;
    auto it = schematics.find(rows.getColumn(0).getInt64());
    if (it == schematics.end()) continue;
    it->second.inputs.push_back({rows.getColumn(1).getInt64(), rows.getColumn(2).getInt64()});
  }
}

// Facility names begin with the planet type they stand on ("Barren Basic Industry Facility").
std::string_view first_word(std::string_view name) {
  std::string_view trimmed = base::trim(name);
  // A name of one word has no space to find, and substr then returns it whole. A blank name gives
  // an empty word, which read_pins skips.
  return trimmed.substr(0, trimmed.find_first_of(" \t\n\v\f\r"));
}

void read_pins(const SQLite::Database& universe, Schematics& schematics) {
  SQLite::Statement rows(universe, "SELECT schematic_id, pin_name FROM pi_pins");
  while (rows.executeStep()) {
    if (!rows.getColumn(0).isInteger() || !rows.getColumn(1).isText()) continue;
    auto it = schematics.find(rows.getColumn(0).getInt64());
    // Kept in a named string because `word` is a view into it; a temporary would be gone before
    // the word is compared and stored.
    std::string name = rows.getColumn(1).getString();
    std::string_view word = first_word(name);
    if (it == schematics.end() || word.empty()) continue;
    std::vector<std::string>& pins = it->second.pins;
    // Several facilities share a planet type, so "Barren Basic Industry Facility" and a second
    // name beginning with "Barren" leave one "Barren" in the list.
    if (std::find(pins.begin(), pins.end(), word) == pins.end()) pins.emplace_back(word);
  }
}

}  // namespace

std::expected<PiRecipes, std::string> load_pi_recipes(const SQLite::Database& universe) {
  auto schematics = read_schematics(universe);
  if (!schematics) return std::unexpected(schematics.error());
  try {
    read_inputs(universe, *schematics);
    read_pins(universe, *schematics);
  } catch (const SQLite::Exception& e) {
    return std::unexpected(e.what());
  }
  PiRecipes recipes;
  recipes.reserve(schematics->size());
  // The map is walked in key order, so the recipes come out sorted by schematic id whatever order
  // the table gave.
  for (auto& [id, schematic] : *schematics) recipes.push_back(std::move(schematic));
  return recipes;
}

std::expected<PiRecipes, std::string> load_pi_recipes(const std::filesystem::path& universe_db) {
  std::error_code ignored;
  // The error_code form doesn't throw: a path that can't be checked counts as absent and gives the
  // same sentence as a missing file.
  if (!std::filesystem::exists(universe_db, ignored)) return std::unexpected(PI_RECIPES_NOT_LOADED);
  try {
    SQLite::Database universe(universe_db.string(), SQLite::OPEN_READONLY);
    return load_pi_recipes(universe);
  } catch (const SQLite::Exception& e) {
    return std::unexpected(e.what());
  }
}

}  // namespace brelvix::app
