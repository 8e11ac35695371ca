/*
 * Goes through the sources from cheapest to dearest, so only an unnamed id above the game's own
 * range leads to a structure read, which may ask ESI.
 */
#include "app/readmodel/location_names.hpp"

#include <fmt/format.h>

#include "app/readmodel/structure_records.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {

std::string location_display_name(const core::EsiClient& client, const core::StaticCacheDb& cache,
                                  int64_t location_id, const core::NameMap& names) {
  if (auto named = names.find(location_id); named != names.end()) return named->second;
  if (location_id <= LARGEST_GAME_PLACE_ID) {
    return location_id == ASSET_SAFETY_ID ? std::string("Asset safety") : fmt::format("Location {}", location_id);
  }
  auto record = read_structure_record(client, cache, location_id);
  const std::string* name = record ? domain::json_text(*record, "name") : nullptr;
  // An unreadable record and one without a text name both show the same placeholder.
  return name ? *name : std::string(NO_DOCKING_ACCESS);
}

}  // namespace brelvix::app
