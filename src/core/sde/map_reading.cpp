/*
 * Builds the map tables from four archive entries and picks wormhole codes and market items out of
 * the parsed type lines. Regions and constellations are read before systems, because each yields a
 * map of wormhole classes that a system without its own class falls back on. Stargates are read
 * last and reduced to undirected links. The first failing entry ends the map read with its
 * message, and no partial map is returned.
 */
#include "core/sde/map_reading.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "base/text.hpp"
#include "core/sde/sde_element.hpp"

namespace brelvix::core {
namespace {

using ClassMap = std::unordered_map<int64_t, std::optional<int64_t>>;

// An id that is not in the map and an id stored without a class both give an empty result, so the
// caller's fallback treats them the same.
std::optional<int64_t> class_in(const ClassMap& classes, int64_t id) {
  auto found = classes.find(id);
  return found == classes.end() ? std::nullopt : found->second;
}

// Gives two results: the rows go into `regions`, the classes are returned for `read_systems`.
std::expected<ClassMap, std::string> read_regions(const SdeArchive& archive, std::vector<RegionRow>& regions) {
  ClassMap classes;
  auto read = stream_keyed_sde_records(archive, "mapRegions.jsonl", [&](int64_t id, const SdeElement& record) {
    auto name = sde_english_name(record);
    // A region without a name gets no row and no class entry, so its systems cannot inherit a
    // class from it.
    if (!name) return;
    classes[id] = sde_wormhole_class(record, "wormholeClassID");
    regions.push_back({id, std::move(*name)});
  });
  if (!read) return std::unexpected(read.error());
  return classes;
}

std::expected<ClassMap, std::string> read_constellations(const SdeArchive& archive) {
  ClassMap classes;
  auto read = stream_keyed_sde_records(archive, "mapConstellations.jsonl", [&](int64_t id, const SdeElement& record) {
    // Constellations have no rows of their own here, so a missing name does not matter and just
    // the class is kept.
    classes[id] = sde_wormhole_class(record, "wormholeClassID");
  });
  if (!read) return std::unexpected(read.error());
  return classes;
}

std::expected<std::vector<SystemRow>, std::string> read_systems(const SdeArchive& archive,
                                                                const ClassMap& region_classes,
                                                                const ClassMap& constellation_classes) {
  std::vector<SystemRow> systems;
  auto read = stream_keyed_sde_records(archive, "mapSolarSystems.jsonl", [&](int64_t id, const SdeElement& record) {
    auto name = sde_english_name(record);
    if (!name) return;
    SystemRow row{id, std::move(*name), sde_integer_or(record, "constellationID", 0),
                  sde_integer_or(record, "regionID", 0), sde_number_or(record, "securityStatus", 0.0), std::nullopt};
    // A system's own class wins over its constellation's, which wins over its region's.
    row.wh_class = sde_wormhole_class(record, "wormholeClassID");
    // With no class on the system, 4 on the constellation and 2 on the region, this line sets 4
    // and the next one is skipped.
    if (!row.wh_class) row.wh_class = class_in(constellation_classes, row.constellation_id);
    if (!row.wh_class) row.wh_class = class_in(region_classes, row.region_id);
    systems.push_back(std::move(row));
  });
  if (!read) return std::unexpected(read.error());
  return systems;
}

std::expected<std::vector<GateRow>, std::string> read_gates(const SdeArchive& archive) {
  // The set drops repeated links and also puts the resulting rows in ascending order.
  std::set<std::pair<int64_t, int64_t>> pairs;
  auto read = stream_sde_records(archive, "mapStargates.jsonl", [&](const SdeElement& record) -> std::expected<void, std::string> {
    int64_t from = sde_integer_or(record, "solarSystemID", 0);
    auto destination = sde_member(record, "destination");
    int64_t to = destination ? sde_integer_or(*destination, "solarSystemID", 0) : 0;
    // A gate and the gate back are one link.
    if (from > 0 && to > 0) pairs.emplace(std::min(from, to), std::max(from, to));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  std::vector<GateRow> gates;
  gates.reserve(pairs.size());
  for (auto [a, b] : pairs) gates.push_back({a, b});
  return gates;
}

}  // namespace

std::expected<SdeMap, std::string> read_sde_map(const SdeArchive& archive) {
  SdeMap map;
  auto region_classes = read_regions(archive, map.regions);
  if (!region_classes) return std::unexpected(region_classes.error());
  auto constellation_classes = read_constellations(archive);
  if (!constellation_classes) return std::unexpected(constellation_classes.error());
  auto systems = read_systems(archive, *region_classes, *constellation_classes);
  if (!systems) return std::unexpected(systems.error());
  map.systems = std::move(*systems);
  auto gates = read_gates(archive);
  if (!gates) return std::unexpected(gates.error());
  map.gates = std::move(*gates);
  return map;
}

std::map<int64_t, std::string> wormhole_codes_from(const std::vector<TypeLine>& types) {
  constexpr std::string_view PREFIX = "Wormhole ";
  std::map<int64_t, std::string> codes;
  for (const TypeLine& type : types) {
    // An empty `group_id` compares unequal to the constant, so types without a group are skipped
    // too. Unlike `market_types_from`, this does not look at `published`.
    if (!type.type_id || type.group_id != WORMHOLE_GROUP_ID || !type.name) continue;
    if (!type.name->starts_with(PREFIX)) continue;
    // The view points into the type's name, so the code is copied into a string when stored. A
    // name with nothing but blanks after the prefix is dropped below.
    std::string_view code = base::trim(std::string_view(*type.name).substr(PREFIX.size()));
    if (code.empty()) continue;
    codes[*type.type_id] = std::string(code);
  }
  return codes;
}

std::vector<MarketTypeRow> market_types_from(const std::vector<TypeLine>& types) {
  std::vector<MarketTypeRow> rows;
  for (const TypeLine& type : types) {
    // An item needs a market group, an id and a name to be listed; its group and volume may stay
    // empty and are passed on as they are.
    if (!type.published || !type.market_group_id || !type.type_id || !type.name) continue;
    rows.push_back({*type.type_id, *type.name, type.group_id, type.volume});
  }
  return rows;
}

}  // namespace brelvix::core
