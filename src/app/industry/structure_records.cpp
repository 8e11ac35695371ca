/*
 * Finds a structure's record in two steps, first in the response cache and then through the
 * pilots' own ESI clients, because access to a structure differs from pilot to pilot.
 */
#include "app/industry/structure_records.hpp"

#include <fmt/format.h>

#include "core/esi/client_builders.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

std::string structure_record_key(int64_t structure_id) { return fmt::format("structure:{}", structure_id); }

std::optional<domain::StructureRecord> find_structure_record(int64_t structure_id,
                                                             std::span<const domain::IndustryPilot> pilots) {
  const core::StaticCacheDb cache = core::open_static_cache();
  const std::string key = structure_record_key(structure_id);
  // Both layers of the answer must hold a value before the record is read; otherwise the pilots
  // are asked.
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return domain::read_structure_record(**cached);
  for (const domain::IndustryPilot& pilot : pilots) {
    auto client = core::esi_client_for_character(pilot.character_id);
    // A pilot without a client, or whose request fails, is passed over; the first answer ends the
    // search.
    if (!client) continue;
    auto record = client->get_json(fmt::format("/universe/structures/{}", structure_id));
    if (!record) continue;
    (void)core::ttl_put(cache, key, *record, STRUCTURE_RECORD_TTL_SECONDS);
    return domain::read_structure_record(*record);
  }
  return std::nullopt;
}

}  // namespace brelvix::app
