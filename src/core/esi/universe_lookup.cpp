/*
 * Runs small queries on `market_types` over a read-only connection opened for each call. A
 * database that can't be opened, a missing table or a failed query comes out as no result, so
 * callers can't tell these from an unknown item.
 */
#include "core/esi/universe_lookup.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/sde/universe_db.hpp"

namespace brelvix::core {

std::map<int64_t, std::string> type_names_from_universe(const std::vector<int64_t>& ids) {
  std::map<int64_t, std::string> names;
  if (ids.empty()) return names;
  auto db = open_universe_db_read_only(universe_db_path());
  if (!db) return names;
  try {
    // Prepared once and reset for each id, which spares parsing the SQL again.
    SQLite::Statement query(**db, "SELECT name FROM market_types WHERE id = ?1");
    for (int64_t id : ids) {
      try {
        query.reset();
        query.bind(1, id);
        // A name that is NULL or not text leaves the id out, so the caller can look elsewhere for
        // it.
        if (query.executeStep() && query.getColumn(0).isText()) names.insert_or_assign(id, query.getColumn(0).getString());
      } catch (const SQLite::Exception&) {
        // This id stays unnamed; the others are still looked up.
      }
    }
  } catch (const SQLite::Exception&) {
    // No market_types table: no type names.
  }
  return names;
}

std::optional<std::pair<int64_t, int64_t>> find_market_type_by_name(std::string_view name) {
  auto db = open_universe_db_read_only(universe_db_path());
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(**db, "SELECT id, COALESCE(group_id, 0) FROM market_types WHERE name = ?1 COLLATE NOCASE");
    query.bind(1, std::string(name));
    if (!query.executeStep()) return std::nullopt;
    SQLite::Column id = query.getColumn(0);
    SQLite::Column group = query.getColumn(1);
    // Without this check SQLite would convert other types, and text that isn't a number would read
    // as 0.
    if (!id.isInteger() || !group.isInteger()) return std::nullopt;
    return std::pair{id.getInt64(), group.getInt64()};
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

}  // namespace brelvix::core
