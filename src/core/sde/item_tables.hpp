// The item, industry and station tables of the archive: item types with their groups and
// categories, variants, blueprints and invention, dogma attribute and effect definitions,
// reprocessing of ores, NPC stations with their services, planetary schematics and pins.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"
#include "core/sde/type_line.hpp"

namespace brelvix::core {

inline constexpr int64_t ORE_CATEGORY = 25;
inline constexpr int64_t FACTORY_SERVICE = 14;
inline constexpr int64_t LABORATORY_SERVICE = 15;

// Reads "categories.jsonl", "groups.jsonl", "planetSchematics.jsonl", "blueprints.jsonl",
// "dogmaAttributes.jsonl", "dogmaEffects.jsonl", "typeMaterials.jsonl",
// "stationOperations.jsonl" and "npcStations.jsonl", in that order, and joins them with the
// type lines. `type_attrs` and `type_effects` stay empty: the dogma step fills them. The four
// small lookup files (categories, groups, type materials, station operations) are read whole as
// nlohmann values; the others stream through simdjson.
std::expected<SdeItemTables, std::string> read_sde_item_tables(const SdeArchive& archive,
                                                               const std::vector<TypeLine>& types);

}  // namespace brelvix::core
