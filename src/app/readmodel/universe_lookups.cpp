/*
 * Answers small questions from the universe database with bound, prepared statements. The public
 * lookups mostly borrow a reader for the call and treat a null reader, a missing row and an SQL
 * exception alike, as nothing found. The single and the batch system lookup share one row query,
 * and the station lookup falls back from the station table to the agents table.
 */
#include "app/readmodel/universe_lookups.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "base/text.hpp"

namespace brelvix::app {
namespace {

// The first row's integer, or none for no row or any failure.
std::optional<int64_t> single_integer(SQLite::Database& db, const char* sql, int64_t argument) {
  try {
    SQLite::Statement query(db, sql);
    query.bind(1, argument);
    if (!query.executeStep()) return std::nullopt;
    return column_integer(query, 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::unordered_map<int64_t, std::string> market_type_names(std::span<const int64_t> type_ids) {
  // Ids without a readable name are simply absent from the map, and a repeated id just writes its
  // entry again.
  std::unordered_map<int64_t, std::string> names;
  if (type_ids.empty()) return names;
  auto db = open_universe_reader();
  if (!db) return names;
  try {
    SQLite::Statement query(*db, "SELECT name FROM market_types WHERE id = ?1");
    for (int64_t type_id : type_ids) {
      // One statement serves the whole list. SQLite refuses to bind to a statement that has been
      // stepped and not reset, so the reset has to come before the bind.
      query.reset();
      query.bind(1, type_id);
      try {
        if (query.executeStep()) {
          if (auto name = column_text(query, 0)) names.insert_or_assign(type_id, std::move(*name));
        }
      } catch (const std::exception&) {
      }
    }
  } catch (const std::exception&) {
  }
  return names;
}

// The escape character itself needs escaping too, or a "!" in the text would change the meaning of
// the character after it. For example "5%_a!" becomes "5!%!_a!!".
std::string escape_like_pattern(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '!' || c == '%' || c == '_') escaped += '!';
    escaped += c;
  }
  return escaped;
}

std::vector<TypeHit> search_market_types(std::string_view query_text, int64_t limit) {
  std::string_view trimmed = base::trim(query_text);
  // Counted in bytes, so a single non-ASCII letter can pass.
  if (trimmed.size() < 2) return {};
  auto db = open_universe_reader();
  if (!db) return {};
  const std::string escaped = escape_like_pattern(trimmed);
  std::vector<TypeHit> hits;
  try {
    // The left join keeps types that have no type_info row. For "ore" the order is "Ore", then
    // "Ore Bay", then "Core": the prefix match goes ahead of the shorter name. SQLite reads a
    // negative limit as no limit.
    SQLite::Statement query(*db, R"sql(SELECT m.id, m.name, t.group_name FROM market_types m
LEFT JOIN type_info t ON t.id = m.id WHERE m.name LIKE ?1 ESCAPE '!'
ORDER BY lower(m.name) = lower(?2) DESC, m.name LIKE ?3 ESCAPE '!' DESC, length(m.name), m.name
LIMIT ?4)sql");
    query.bind(1, "%" + escaped + "%");
    // The equality test takes the text unescaped, since escapes have a meaning only in the LIKE
    // patterns.
    query.bind(2, std::string(trimmed));
    query.bind(3, escaped + "%");
    query.bind(4, limit);
    // A step that fails midway ends this loop quietly and keeps the hits so far. The catch below
    // answers for preparing and binding.
    for_each_row(query, [&](const SQLite::Statement& row) {
      auto id = column_integer(row, 0);
      auto name = column_text(row, 1);
      if (id && name) hits.push_back({*id, std::move(*name), column_text(row, 2).value_or("")});
    });
  } catch (const std::exception&) {
    return {};
  }
  return hits;
}

std::optional<NameSecurity> query_system_name_security(SQLite::Database& db, int64_t system_id) {
  try {
    SQLite::Statement query(db, "SELECT name, security FROM systems WHERE id = ?1");
    query.bind(1, system_id);
    if (!query.executeStep()) return std::nullopt;
    auto name = column_text(query, 0);
    auto security = column_number(query, 1);
    // A system lacking either value counts as not found, so callers never get half an entry.
    if (!name || !security) return std::nullopt;
    return NameSecurity{std::move(*name), *security};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<NameSecurity> system_name_security(int64_t system_id) {
  if (system_id <= 0) return std::nullopt;
  auto db = open_universe_reader();
  if (!db) return std::nullopt;
  return query_system_name_security(*db, system_id);
}

// Systems not found are left out, so the result can be shorter than the request: match entries by
// system_id, not by position. A repeated id gives a repeated entry.
std::vector<SystemEntry> system_names_securities(SQLite::Database& db, std::span<const int64_t> system_ids) {
  std::vector<SystemEntry> systems;
  for (int64_t system_id : system_ids) {
    if (auto found = query_system_name_security(db, system_id)) {
      systems.push_back({system_id, std::move(found->name), found->security});
    }
  }
  return systems;
}

std::optional<int64_t> station_system(int64_t station_id) {
  auto db = open_universe_reader();
  if (!db) return std::nullopt;
  // No row and a failed query both come back as none, so either one leads on to the agents table.
  if (auto system = single_integer(*db, "SELECT system_id FROM npc_stations WHERE id = ?1", station_id)) {
    return system;
  }
  return agent_station_system(station_id);
}

std::optional<int64_t> agent_station_system(int64_t station_id) {
  if (station_id <= 0) return std::nullopt;
  auto db = open_universe_reader();
  if (!db) return std::nullopt;
  // Several agents can share a station, and one row is enough to name the system.
  return single_integer(*db, "SELECT system_id FROM agents WHERE station_id = ?1 LIMIT 1", station_id);
}

}  // namespace brelvix::app
