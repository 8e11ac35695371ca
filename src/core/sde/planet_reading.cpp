#include "core/sde/planet_reading.hpp"

#include <fmt/format.h>

namespace brelvix::core {
namespace {

bool tracked_planet_key(int depth, std::string_view key) {
  return depth == 1 && (key == "_key" || key == "solarSystemID" || key == "typeID" || key == "celestialIndex");
}

std::expected<int64_t, std::string> required_integer(const Json& record, std::string_view key) {
  const Json* value = sde_member(record, key);
  if (!value) return std::unexpected(fmt::format("missing field `{}`", key));
  auto number = sde_json_i64(*value);
  if (!number) return std::unexpected(fmt::format("invalid type: {}, expected i64 for `{}`", value->type_name(), key));
  return *number;
}

}  // namespace

std::expected<PlanetLine, std::string> PlanetLine::deserialize(std::string_view line) {
  auto parsed = parse_sde_line(line, tracked_planet_key);
  if (!parsed) return std::unexpected(parsed.error());
  if (!parsed->is_object()) {
    return std::unexpected(fmt::format("invalid type: {}, expected a planet record", parsed->type_name()));
  }
  auto id = required_integer(*parsed, "_key");
  if (!id) return std::unexpected(id.error());
  auto system = required_integer(*parsed, "solarSystemID");
  if (!system) return std::unexpected(system.error());
  auto type = required_integer(*parsed, "typeID");
  if (!type) return std::unexpected(type.error());
  PlanetLine planet{*id, *system, *type, 0};
  if (const Json* index = sde_member(*parsed, "celestialIndex"); index && !index->is_null()) {
    auto number = required_integer(*parsed, "celestialIndex");
    if (!number) return std::unexpected(number.error());
    planet.celestial_index = *number;
  }
  return planet;
}

std::expected<std::vector<PlanetRow>, std::string> read_sde_planets(const SdeArchive& archive) {
  std::vector<PlanetRow> planets;
  auto read = archive.for_each_line("mapPlanets.jsonl", [&](std::string_view line) -> std::expected<void, std::string> {
    auto planet = PlanetLine::deserialize(line);
    if (!planet) return std::unexpected(planet.error());
    planets.push_back({planet->id, planet->system_id, planet->type_id, planet->celestial_index});
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return planets;
}

}  // namespace brelvix::core
