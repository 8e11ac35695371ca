// The star map of the archive: regions, solar systems with their wormhole class, stargate
// links; and what "types.jsonl" gives the map: wormhole codes and the market item list.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"
#include "core/sde/type_line.hpp"

namespace brelvix::core {

inline constexpr int64_t WORMHOLE_GROUP_ID = 988;

struct SdeMap {
  std::vector<RegionRow> regions;
  std::vector<SystemRow> systems;
  std::vector<GateRow> gates;
};

// Reads "mapRegions.jsonl", "mapConstellations.jsonl", "mapSolarSystems.jsonl" and
// "mapStargates.jsonl", in that order.
std::expected<SdeMap, std::string> read_sde_map(const SdeArchive& archive);

// Type id to wormhole code ("K162" of "Wormhole K162"), ordered by type id.
std::map<int64_t, std::string> wormhole_codes_from(const std::vector<TypeLine>& types);

std::vector<MarketTypeRow> market_types_from(const std::vector<TypeLine>& types);

}  // namespace brelvix::core
