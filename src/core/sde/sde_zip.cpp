/*
 * Turns one archive into an SdeData by running the readers in turn; the first error ends the run
 * and the partly filled result is dropped. The type lines are read first because the wormhole
 * codes, market types and item tables are all derived from them. The item tables then decide which
 * types' dogma is kept, so that step has to follow them. The planets use nothing read before them.
 */
#include "core/sde/sde_zip.hpp"

#include "core/sde/dogma_reading.hpp"
#include "core/sde/item_tables.hpp"
#include "core/sde/map_reading.hpp"
#include "core/sde/npc_reading.hpp"
#include "core/sde/planet_reading.hpp"
#include "core/sde/sde_element.hpp"

namespace brelvix::core {

std::expected<std::vector<TypeLine>, std::string> read_sde_types(const SdeArchive& archive) {
  std::vector<TypeLine> types;
  auto read = stream_sde_records(archive, "types.jsonl", [&](const SdeElement& line) -> std::expected<void, std::string> {
    auto type = TypeLine::from_json(line);
    if (!type) return std::unexpected(type.error());
    types.push_back(std::move(*type));
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return types;
}

std::expected<SdeData, std::string> read_sde_zip(const SdeArchive& archive) {
  SdeData data;
  // Declared outside the block because the codes are still needed once the type lines are gone.
  std::map<int64_t, std::string> wormhole_codes;
  {
    auto types = read_sde_types(archive);
    if (!types) return std::unexpected(types.error());
    auto map = read_sde_map(archive);
    if (!map) return std::unexpected(map.error());
    data.regions = std::move(map->regions);
    data.systems = std::move(map->systems);
    data.gates = std::move(map->gates);
    wormhole_codes = wormhole_codes_from(*types);
    data.market_types = market_types_from(*types);
    auto agents = read_sde_agents(archive);
    if (!agents) return std::unexpected(agents.error());
    data.agents = std::move(*agents);
    auto item_tables = read_sde_item_tables(archive, *types);
    if (!item_tables) return std::unexpected(item_tables.error());
    data.item_tables = std::move(*item_tables);
  }  // The type lines go here, before the largest file is streamed.
  std::vector<int64_t> fitting_types = fitting_type_ids(data.item_tables.type_info);
  std::unordered_set<int64_t> kept_types(fitting_types.begin(), fitting_types.end());
  // Wormhole types join the set so that their attributes are at hand for
  // `collect_wormhole_attributes`. `append_dogma_rows` is still given `fitting_types`, not this
  // wider set.
  for (const auto& entry : wormhole_codes) kept_types.insert(entry.first);
  auto kept = read_kept_dogma(archive, kept_types);
  if (!kept) return std::unexpected(kept.error());
  data.wh_types = collect_wormhole_attributes(wormhole_codes, *kept);
  append_dogma_rows(*kept, fitting_types, data.item_tables);
  // Both users of the kept dogma are done, so it is emptied before the planets are read.
  kept->clear();
  auto planets = read_sde_planets(archive);
  if (!planets) return std::unexpected(planets.error());
  data.planets = std::move(*planets);
  return data;
}

}  // namespace brelvix::core
