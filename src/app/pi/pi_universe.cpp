/*
 * Opens the universe database read-only and answers small lookups on it: type ids by name, product
 * volumes and system ids by name. SQL errors in the lookups are caught here, so callers get an
 * empty or partial result, or 0, instead of an exception. type_id_from_names works on the map that
 * load_type_names built and runs no query.
 */
#include "app/pi/pi_universe.hpp"

#include <SQLiteCpp/Statement.h>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {

std::expected<core::PooledDatabase, std::string> connect_universe_db() {
  return core::open_universe_db_read_only(core::universe_db_path());
}

domain::TypeIdsByName load_type_names(SQLite::Database& universe) {
  domain::TypeIdsByName names;
  try {
    SQLite::Statement query(universe, "SELECT id, name FROM type_info");
    for_each_row(query, [&](SQLite::Statement& row) {
      auto id = column_integer(row, 0);
      auto name = column_text(row, 1);
      // Rows lacking an id or a name are skipped; when a name comes up twice, the row read later
      // wins.
      if (id && name) names.insert_or_assign(std::move(*name), *id);
    });
  } catch (const std::exception&) {
  }
  return names;
}

std::optional<int64_t> type_id_from_names(const domain::TypeIdsByName& names, std::string_view name) {
  auto it = names.find(std::string(name));
  if (it == names.end()) return std::nullopt;
  return it->second;
}

double product_volume(SQLite::Database& universe, int64_t type_id) {
  try {
    SQLite::Statement query(universe, "SELECT volume FROM type_info WHERE id = ?1");
    query.bind(1, type_id);
    // An unknown type and one without a volume both give 0.
    if (!query.executeStep()) return 0;
    return column_number(query, 0).value_or(0);
  } catch (const std::exception&) {
    return 0;
  }
}

std::unordered_set<int64_t> lookup_system_ids(std::span<const std::string> names,
                                              SQLite::Database& universe) {
  std::unordered_set<int64_t> ids;
  try {
    // NOCASE folds ASCII letters only, so "jita" finds "Jita". A name without a match adds nothing
    // to the set.
    SQLite::Statement query(universe, "SELECT id FROM systems WHERE name = ?1 COLLATE NOCASE");
    for (const std::string& name : names) {
      query.reset();
      query.bind(1, name);
      try {
        if (!query.executeStep()) continue;
        if (auto id = column_integer(query, 0)) ids.insert(*id);
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return ids;
}

}  // namespace brelvix::app
