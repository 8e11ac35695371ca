/*
 * Reads three universe tables into plain structs and maps for the industry scan. Each function
 * prepares its own statement on the caller's connection, takes columns as optionals and uses a row
 * only when each column it needs could be read. Exceptions stop here, so a caller sees missing
 * data as an absent or shorter result.
 */
#include "app/industry/industry_universe.hpp"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_reader.hpp"

namespace brelvix::app {

std::optional<NpcStationRow> read_npc_station(SQLite::Database& universe, int64_t station_id) {
  try {
    SQLite::Statement query(universe,
                            "SELECT system_id, owner_id, reprocess_eff, reprocess_take FROM npc_stations WHERE id = ?1");
    query.bind(1, station_id);
    if (!query.executeStep()) return std::nullopt;
    auto system = column_integer(query, 0);
    auto owner = column_integer(query, 1);
    auto efficiency = column_number(query, 2);
    auto take = column_number(query, 3);
    // One unreadable column rejects the whole station, so a caller never gets a row in which 0
    // stands for a value that couldn't be read.
    if (!system || !owner || !efficiency || !take) return std::nullopt;
    return NpcStationRow{*system, *owner, *efficiency, *take};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

domain::ReprocessMap read_reprocess_map(SQLite::Database& universe) {
  domain::ReprocessMap reprocess;
  try {
    SQLite::Statement query(universe, "SELECT type_id, material_id, qty FROM reprocess");
    for_each_row(query, [&](SQLite::Statement& row) {
      auto type = column_integer(row, 0);
      auto material = column_integer(row, 1);
      auto quantity = column_integer(row, 2);
      if (type && material && quantity) reprocess[*type].push_back({*material, *quantity});
    });
  } catch (const std::exception&) {
  }
  // The map lives outside the try, so rows gathered before a failure partway through are still
  // returned.
  return reprocess;
}

std::unordered_map<int64_t, domain::ResearchTimes> read_research_times(SQLite::Database& universe) {
  std::unordered_map<int64_t, domain::ResearchTimes> times;
  try {
    SQLite::Statement query(universe,
                            "SELECT bp_id, activity, time FROM bp_activity "
                            "WHERE activity IN ('research_material', 'research_time')");
    for_each_row(query, [&](SQLite::Statement& row) {
      auto bp_id = column_integer(row, 0);
      auto activity = column_text(row, 1);
      auto time = column_integer(row, 2);
      if (!bp_id || !activity || !time) return;
      // The first row of a blueprint creates its entry and the second fills the other half, in
      // either order. A blueprint with only a research_time row of 2100 ends as material 0, time
      // 2100.
      domain::ResearchTimes& entry = times[*bp_id];
      (*activity == "research_material" ? entry.material : entry.time) = *time;
    });
  } catch (const std::exception&) {
  }
  return times;
}

}  // namespace brelvix::app
