// The universe tables the industry scan reads besides types and blueprints: the home's NPC
// station row, every type's reprocessing yield and the blueprints' research times. Each reads
// on the scan's connection; a query that can't run gives nothing, a row that can't be read is
// passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "domain/industry/industry_scan_result.hpp"
#include "domain/industry/scan_filters.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::app {

struct NpcStationRow {
  int64_t system_id = 0;
  int64_t owner_id = 0;
  double reprocess_eff = 0;
  double reprocess_take = 0;
};

std::optional<NpcStationRow> read_npc_station(SQLite::Database& universe, int64_t station_id);

// Type id → (material, quantity per batch), in row order.
domain::ReprocessMap read_reprocess_map(SQLite::Database& universe);

// Blueprint id → base seconds of material and time research; 0 for a missing activity.
std::unordered_map<int64_t, domain::ResearchTimes> read_research_times(SQLite::Database& universe);

}  // namespace brelvix::app
