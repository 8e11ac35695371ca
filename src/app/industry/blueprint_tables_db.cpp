/*
 * Reads type rows and manufacturing blueprints into maps keyed by type id and blueprint id. A
 * query that can't be prepared, for example because its table is missing, comes back as the error
 * text, while an error during stepping only ends that walk and the shorter result still counts as
 * read. Blueprints go in first, because material and skill rows are attached only to entries
 * already in the map.
 */
#include "app/industry/blueprint_tables_db.hpp"

#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/readmodel/sql_reading.hpp"

namespace brelvix::app {

using domain::BlueprintMap;
using domain::ManufacturingBlueprint;
using domain::TypeInfoMap;
using domain::TypeInfoRow;

namespace {

// A value of another storage class makes the whole row unreadable.
std::optional<TypeInfoRow> read_type_row(SQLite::Statement& query) {
  auto id = column_integer(query, 0);
  auto name = column_text(query, 1);
  auto group_name = column_text(query, 2);
  auto category_name = column_text(query, 3);
  auto portion = column_integer(query, 4);
  auto volume = column_number(query, 5);
  auto meta_group = column_integer(query, 6);
  auto market = column_integer(query, 7);
  if (!id || !name || !group_name || !category_name || !portion || !volume || !market) return std::nullopt;
  // Only meta_group may be NULL. A value that is there but doesn't read as an integer still drops
  // the row.
  if (!meta_group && !query.isColumnNull(6)) return std::nullopt;
  return TypeInfoRow{*id, std::move(*name), std::move(*group_name), std::move(*category_name), *portion,
                     *volume, meta_group, *market != 0};
}

// Steps through a prepared query, handing each row to `read`; a stepping error ends the
// walk and keeps what was read.
template <typename Read>
void for_each_row(SQLite::Statement& query, Read read) {
  try {
    while (query.executeStep()) read(query);
  } catch (const SQLite::Exception&) {
  }
}

// Attaches (bp_id, a, b) rows of a three-integer table to blueprints already in the map.
template <typename Attach>
void attach_rows(SQLite::Database& db, const char* sql, BlueprintMap& blueprints, Attach attach) {
  // Prepared outside the catch in for_each_row, so a failure here reaches load_blueprint_tables
  // and fails the whole load.
  SQLite::Statement query(db, sql);
  for_each_row(query, [&](SQLite::Statement& row) {
    auto bp_id = column_integer(row, 0);
    auto a = column_integer(row, 1);
    auto b = column_integer(row, 2);
    if (!bp_id || !a || !b) return;
    // Rows of blueprints that the activity query didn't bring in are dropped here.
    auto it = blueprints.find(*bp_id);
    if (it != blueprints.end()) attach(it->second, *a, *b);
  });
}

}  // namespace

std::expected<TypeInfoMap, std::string> collect_type_info_rows(SQLite::Database& db) {
  try {
    SQLite::Statement query(
        db, "SELECT id, name, group_name, category_name, portion, volume, meta_group, market FROM type_info");
    TypeInfoMap rows;
    for_each_row(query, [&](SQLite::Statement& row) {
      // When an id comes twice, the later row replaces the earlier one.
      if (auto type = read_type_row(row)) rows.insert_or_assign(type->id, std::move(*type));
    });
    return rows;
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

std::expected<BlueprintMap, std::string> load_blueprint_tables(SQLite::Database& db) {
  try {
    BlueprintMap blueprints;
    SQLite::Statement activities(db, R"(SELECT bp_id, product_id, product_qty, time FROM bp_activity
        WHERE activity = 'manufacturing' AND product_id IS NOT NULL)");
    for_each_row(activities, [&](SQLite::Statement& row) {
      auto bp_id = column_integer(row, 0);
      auto product_id = column_integer(row, 1);
      auto qty = column_integer(row, 2);
      auto time = column_integer(row, 3);
      // A NULL quantity is let through, to become 1 below; a quantity of another type drops the
      // row.
      if (!bp_id || !product_id || !time || (!qty && !row.isColumnNull(2))) return;
      ManufacturingBlueprint blueprint;
      blueprint.bp_id = *bp_id;
      blueprint.product_id = *product_id;
      // NULL, zero and negative quantities all become 1, so a run makes at least one unit; 100
      // stays 100.
      blueprint.product_qty = qty && *qty >= 2 ? *qty : 1;
      blueprint.time = *time;
      // The map holds one product for each blueprint: with several manufacturing rows, the last
      // one read stays.
      blueprints.insert_or_assign(*bp_id, std::move(blueprint));
    });
    attach_rows(db, "SELECT bp_id, material_id, qty FROM bp_materials", blueprints,
                [](ManufacturingBlueprint& bp, int64_t id, int64_t qty) { bp.materials.push_back({id, qty}); });
    attach_rows(db, "SELECT bp_id, skill_id, level FROM bp_skills", blueprints,
                [](ManufacturingBlueprint& bp, int64_t id, int64_t level) { bp.skills.push_back({id, level}); });
    // Has to come after the materials are attached, as before that each list is empty and the
    // whole map would go. A blueprint left without readable materials would otherwise look free to
    // build.
    std::erase_if(blueprints, [](const auto& entry) { return entry.second.materials.empty(); });
    return blueprints;
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace brelvix::app
