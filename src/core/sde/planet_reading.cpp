#include "core/sde/planet_reading.hpp"

#include <fmt/format.h>

#include "core/sde/sde_record_reader.hpp"

namespace brelvix::core {
namespace {

class PlanetLineHandler final : public SdeRecordHandler {
 public:
  std::optional<int64_t> id, system_id, type_id, celestial_index;

  SdeKeyUse key_use(const SdePath& parent, std::string_view key) const override {
    bool known = key == "_key" || key == "solarSystemID" || key == "typeID" || key == "celestialIndex";
    return parent.empty() && known ? SdeKeyUse::ReadUnique : SdeKeyUse::Skip;
  }

  std::optional<std::string> on_open(const SdePath& path, SdeOpen kind) override {
    const char* found = kind == SdeOpen::Object ? "map" : "sequence";
    if (path.empty()) {
      if (kind == SdeOpen::Object) return std::nullopt;
      return std::string("invalid type: sequence, expected a planet record");
    }
    if (path.size() == 1) return fmt::format("invalid type: {}, expected i64 for `{}`", found, path[0].key);
    return std::nullopt;
  }

  std::optional<std::string> on_scalar(const SdePath& path, const SdeScalar& value) override {
    if (path.empty()) return fmt::format("invalid type: {}, expected a planet record", value.type_name());
    if (path.size() != 1) return std::nullopt;
    const std::string& key = path[0].key;
    // An explicit null index counts as no index.
    if (key == "celestialIndex" && value.kind == SdeScalar::Kind::Null) return std::nullopt;
    auto number = value.as_i64();
    if (!number) return fmt::format("invalid type: {}, expected i64 for `{}`", value.type_name(), key);
    if (key == "_key") id = number;
    else if (key == "solarSystemID") system_id = number;
    else if (key == "typeID") type_id = number;
    else celestial_index = number;
    return std::nullopt;
  }
};

}  // namespace

std::expected<PlanetLine, std::string> PlanetLine::deserialize(std::string_view line) {
  PlanetLineHandler handler;
  if (auto read = read_sde_record(line, handler); !read) return std::unexpected(read.error());
  for (auto [field, name] : {std::pair{&handler.id, "_key"}, std::pair{&handler.system_id, "solarSystemID"},
                             std::pair{&handler.type_id, "typeID"}}) {
    if (!*field) return std::unexpected(fmt::format("missing field `{}`", name));
  }
  return PlanetLine{*handler.id, *handler.system_id, *handler.type_id, handler.celestial_index.value_or(0)};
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
