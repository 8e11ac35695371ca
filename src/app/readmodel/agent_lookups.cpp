/*
 * Turns rows of the agents table into structs. The rows pass through the optional column readers,
 * and a row with an absent column is dropped whole instead of being filled with defaults. The
 * result containers are declared outside the try blocks, so an exception partway through still
 * returns the rows gathered before it. A short list can therefore mean a failed read as well as
 * few agents.
 */
#include "app/readmodel/agent_lookups.hpp"

#include <limits>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"

namespace brelvix::app {
namespace {

// Each row as id to (name, pirate); a statement that can't be prepared leaves the map empty.
std::unordered_map<int64_t, AgentOwner> owners(SQLite::Database& db, const char* sql) {
  std::unordered_map<int64_t, AgentOwner> found;
  try {
    SQLite::Statement query(db, sql);
    for_each_row(query, [&](const SQLite::Statement& row) {
      auto id = column_integer(row, 0);
      auto name = column_text(row, 1);
      auto pirate = column_integer(row, 2);
      // A later row with the same id replaces the earlier one. This can happen because the queries
      // group by id and name together, so an owner stored under two names gives two rows.
      if (id && name && pirate) found.insert_or_assign(*id, AgentOwner{std::move(*name), *pirate != 0});
    });
  } catch (const std::exception&) {
  }
  return found;
}

std::optional<Level4Agent> read_agent(const SQLite::Statement& row) {
  auto id = column_integer(row, 0);
  auto name = column_text(row, 1);
  auto level = column_integer(row, 2);
  auto agent_type = column_text(row, 3);
  auto division = column_text(row, 4);
  auto locator = column_integer(row, 5);
  auto corp_id = column_integer(row, 6);
  auto corp_name = column_text(row, 7);
  auto faction_id = column_integer(row, 8);
  auto faction_name = column_text(row, 9);
  auto pirate = column_integer(row, 10);
  auto station_id = column_integer(row, 11);
  auto system_id = column_integer(row, 12);
  auto system_name = column_text(row, 13);
  auto security = column_number(row, 14);
  // Keeps the narrowing cast below from changing the number: 4 passes, 2147483648 does not and the
  // agent is dropped.
  bool level_fits = level && *level >= std::numeric_limits<int32_t>::min() && *level <= std::numeric_limits<int32_t>::max();
  if (!(id && name && level_fits && agent_type && division && locator && corp_id && corp_name && faction_id &&
        faction_name && pirate && station_id && system_id && system_name && security)) {
    return std::nullopt;
  }
  // The fields are set by position, so this order has to follow the member order of Level4Agent.
  return Level4Agent{*id,          std::move(*name),      static_cast<int32_t>(*level), std::move(*agent_type),
                     std::move(*division), *locator != 0, *corp_id,  std::move(*corp_name),
                     *faction_id,  std::move(*faction_name), *pirate != 0, *station_id,
                     *system_id,   std::move(*system_name),  *security};
}

}  // namespace

// COUNT(*) gives a row even for an empty table, so 0 means no agents and an absent result means
// the count could not be read.
std::optional<int64_t> count_agents() {
  auto db = open_universe_reader();
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(*db, "SELECT COUNT(*) FROM agents");
    if (!query.executeStep()) return std::nullopt;
    return column_integer(query, 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

AgentOwners agent_corps_and_factions() {
  auto db = open_universe_reader();
  if (!db) return {};
  // The two maps are filled by separate statements with their own error handling, so a failure in
  // one leaves the other as read.
  return AgentOwners{
      owners(*db, "SELECT corp_id, corp_name, MAX(pirate) FROM agents GROUP BY corp_id, corp_name"),
      owners(*db,
             "SELECT faction_id, faction_name, MAX(pirate) FROM agents WHERE faction_id > 0 "
             "GROUP BY faction_id, faction_name"),
  };
}

std::vector<Level4Agent> list_level4_agents() {
  auto db = open_universe_reader();
  if (!db) return {};
  std::vector<Level4Agent> agents;
  try {
    SQLite::Statement query(*db, R"sql(
SELECT a.id, a.name, a.level, a.agent_type, a.division, a.locator, a.corp_id, a.corp_name,
a.faction_id, a.faction_name, a.pirate, a.station_id, a.system_id, s.name, s.security
FROM agents a JOIN systems s ON s.id = a.system_id
WHERE a.level = 4 AND a.locator = 0 AND a.agent_type = 'BasicAgent')sql");
    for_each_row(query, [&](const SQLite::Statement& row) {
      if (auto agent = read_agent(row)) agents.push_back(std::move(*agent));
    });
  } catch (const std::exception&) {
  }
  return agents;
}

std::vector<std::string> list_agent_divisions() {
  auto db = open_universe_reader();
  if (!db) return {};
  std::vector<std::string> divisions;
  try {
    // The comparison also drops NULL divisions, since NULL != '' is not true in SQL.
    SQLite::Statement query(*db, "SELECT DISTINCT division FROM agents WHERE division != '' ORDER BY division");
    for_each_row(query, [&](const SQLite::Statement& row) {
      if (auto division = column_text(row, 0)) divisions.push_back(std::move(*division));
    });
  } catch (const std::exception&) {
  }
  return divisions;
}

}  // namespace brelvix::app
