// "mapPlanets.jsonl": every planet with its system, type and position, streamed line by line.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_data.hpp"

namespace simdjson::dom {
class element;
}

namespace brelvix::core {

struct PlanetLine {
  int64_t id = 0;
  int64_t system_id = 0;
  int64_t type_id = 0;
  int64_t celestial_index = 0;

  // `_key`, `solarSystemID` and `typeID` must be integers; `celestialIndex` may be absent.
  static std::expected<PlanetLine, std::string> deserialize(std::string_view line);
  // The same for a line already read.
  static std::expected<PlanetLine, std::string> from_json(const simdjson::dom::element& line);
};

std::expected<std::vector<PlanetRow>, std::string> read_sde_planets(const SdeArchive& archive);

}  // namespace brelvix::core
