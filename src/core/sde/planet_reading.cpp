/*
 * Checks each planet record strictly and turns it into a row. Where a field of the wrong kind
 * would elsewhere fall back to a default, here it is an error, and one bad line fails the whole
 * read. `deserialize` serves raw text, while the stream passes its already parsed lines straight
 * to `from_json`.
 */
#include "core/sde/planet_reading.hpp"

#include <array>

#include <fmt/format.h>

#include "core/sde/sde_element.hpp"

namespace brelvix::core {

std::expected<PlanetLine, std::string> PlanetLine::deserialize(std::string_view line) {
  return sde_deserialize<PlanetLine>(line);
}

std::expected<PlanetLine, std::string> PlanetLine::from_json(const SdeElement& line) {
  simdjson::dom::object object;
  if (line.get_object().get(object) != simdjson::SUCCESS) {
    return std::unexpected(fmt::format("invalid type: {}, expected a planet record", sde_type_name(line)));
  }
  // The order matters: the callback and the result address the values by position, and the three
  // required keys must come before the optional one.
  constexpr std::array<std::string_view, 4> keys = {"_key", "solarSystemID", "typeID", "celestialIndex"};
  std::array<std::optional<int64_t>, keys.size()> values;
  auto problem = sde_read_fields(object, keys, [&](size_t index, const SdeElement& value) -> std::optional<std::string> {
    // An explicit null index counts as no index.
    if (index == 3 && value.is_null()) return std::nullopt;
    values[index] = SdeJsonAccess<SdeElement>::i64(value);
    if (!values[index]) return fmt::format("invalid type: {}, expected i64 for `{}`", sde_type_name(value), keys[index]);
    return std::nullopt;
  });
  if (problem) return std::unexpected(std::move(*problem));
  // A key that did not occur left its slot empty. Without `typeID`, for example, the message is
  // "missing field `typeID`".
  for (size_t i = 0; i < 3; ++i) {
    if (!values[i]) return std::unexpected(fmt::format("missing field `{}`", keys[i]));
  }
  // An absent or null index is stored as 0.
  return PlanetLine{*values[0], *values[1], *values[2], values[3].value_or(0)};
}

std::expected<std::vector<PlanetRow>, std::string> read_sde_planets(const SdeArchive& archive) {
  std::vector<PlanetRow> planets;
  auto read = stream_sde_records(archive, "mapPlanets.jsonl", [&](const SdeElement& line) -> std::expected<void, std::string> {
    auto planet = PlanetLine::from_json(line);
    if (!planet) return std::unexpected(planet.error());
    planets.push_back({planet->id, planet->system_id, planet->type_id, planet->celestial_index});
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return planets;
}

}  // namespace brelvix::core
