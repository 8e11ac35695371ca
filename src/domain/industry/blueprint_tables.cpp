/*
 * Loads the type table and the blueprint tables of a SQLite database into hash maps keyed by id.
 * Blueprints are built in a fixed order: the activity query creates the entries, the material and
 * skill queries only add to entries already there, and a last pass drops blueprints left without
 * materials. An unreadable row is skipped on its own, while a statement that can't be prepared
 * turns the whole result into an error string.
 */
#include "domain/industry/blueprint_tables.hpp"

#include <optional>

#include <SQLiteCpp/SQLiteCpp.h>

namespace brelvix::domain {
namespace {

// Strict column readers: a value of another storage class makes the whole row unreadable.
std::optional<int64_t> integer(const SQLite::Column& column) {
  if (column.getType() != SQLite::INTEGER) return std::nullopt;
  return column.getInt64();
}

std::optional<std::string> text(const SQLite::Column& column) {
  if (column.getType() != SQLite::TEXT) return std::nullopt;
  return column.getString();
}

// A whole number may be stored with the integer class even where fractions are expected, so both
// numeric classes pass; text and null don't.
std::optional<double> real(const SQLite::Column& column) {
  int type = column.getType();
  if (type != SQLite::FLOAT && type != SQLite::INTEGER) return std::nullopt;
  return column.getDouble();
}

// Columns are read by position, so the indexes here must follow the SELECT list in
// collect_type_info_rows.
std::optional<TypeInfoRow> read_type_row(SQLite::Statement& query) {
  auto id = integer(query.getColumn(0));
  auto name = text(query.getColumn(1));
  auto group_name = text(query.getColumn(2));
  auto category_name = text(query.getColumn(3));
  auto portion = integer(query.getColumn(4));
  auto volume = real(query.getColumn(5));
  const SQLite::Column meta = query.getColumn(6);
  auto meta_group = integer(meta);
  auto market = integer(query.getColumn(7));
  if (!id || !name || !group_name || !category_name || !portion || !volume || !market) return std::nullopt;
  // A null meta group is a valid absence and keeps the row; a value that is present but no integer
  // rejects it.
  if (!meta_group && !meta.isNull()) return std::nullopt;
  return TypeInfoRow{*id, std::move(*name), std::move(*group_name), std::move(*category_name), *portion,
                     *volume, meta_group, *market != 0};
}

// Steps through a prepared query, handing each row to `read`; a stepping error ends the
// walk and keeps what was read.
template <typename Read>
void for_each_row(SQLite::Statement& query, Read read) {
  // The exception is caught here, before it reaches the loaders' own handlers, so a failure midway
  // through the rows still gives a successful but shorter result.
  try {
    while (query.executeStep()) read(query);
  } catch (const SQLite::Exception&) {
  }
}

// Attaches (bp_id, a, b) rows of a three-integer table to blueprints already in the map.
template <typename Attach>
void attach_rows(SQLite::Database& db, const char* sql, BlueprintMap& blueprints, Attach attach) {
  // Prepared outside the guarded walk, so a bad statement throws through to load_blueprint_tables
  // and becomes its error.
  SQLite::Statement query(db, sql);
  for_each_row(query, [&](SQLite::Statement& row) {
    auto bp_id = integer(row.getColumn(0));
    auto a = integer(row.getColumn(1));
    auto b = integer(row.getColumn(2));
    if (!bp_id || !a || !b) return;
    // Looked up with find because operator[] would create an empty blueprint for rows whose
    // blueprint has no manufacturing entry.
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
      auto bp_id = integer(row.getColumn(0));
      auto product_id = integer(row.getColumn(1));
      const SQLite::Column qty_column = row.getColumn(2);
      auto qty = integer(qty_column);
      auto time = integer(row.getColumn(3));
      // A null quantity is let through and gets its default below; a quantity of another
      // non-integer class drops the row.
      if (!bp_id || !product_id || !time || (!qty && !qty_column.isNull())) return;
      ManufacturingBlueprint blueprint;
      blueprint.bp_id = *bp_id;
      blueprint.product_id = *product_id;
      // Null, zero and negative quantities all become 1, so a run makes at least one unit: null
      // gives 1, 0 gives 1, 10 gives 10.
      blueprint.product_qty = qty && *qty >= 2 ? *qty : 1;
      blueprint.time = *time;
      // The map holds one blueprint per id; a later activity row for the same id replaces the
      // earlier one whole.
      blueprints.insert_or_assign(*bp_id, std::move(blueprint));
    });
    attach_rows(db, "SELECT bp_id, material_id, qty FROM bp_materials", blueprints,
                [](ManufacturingBlueprint& bp, int64_t id, int64_t qty) { bp.materials.push_back({id, qty}); });
    attach_rows(db, "SELECT bp_id, skill_id, level FROM bp_skills", blueprints,
                [](ManufacturingBlueprint& bp, int64_t id, int64_t level) { bp.skills.push_back({id, level}); });
    // Has to come after the materials are attached, since until then every blueprint has an empty
    // list and would be erased.
    std::erase_if(blueprints, [](const auto& entry) { return entry.second.materials.empty(); });
    return blueprints;
  } catch (const SQLite::Exception& error) {
    return std::unexpected(std::string(error.what()));
  }
}

}  // namespace brelvix::domain
