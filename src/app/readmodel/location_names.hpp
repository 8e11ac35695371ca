// The text a page shows for an ESI location id: a station, a solar system, a player structure,
// asset safety or another place an asset or a ship can sit in. The assets tab, the places
// screen and the fittings screen's list of ships use it; the text is not escaped yet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

// Ids above this are player structures (or other items); below are the game's own places.
inline constexpr int64_t LARGEST_GAME_PLACE_ID = 999'999'999'999;
inline constexpr int64_t ASSET_SAFETY_ID = 2004;
inline constexpr std::string_view NO_DOCKING_ACCESS = "Structure (no docking access)";

// The caller's name first (usually `names_for_ids` of the stations and systems at hand), then
// "Asset safety" or "Location {id}" for a game place, else the structure's record read with the
// caller's client. Never fails.
std::string location_display_name(const core::EsiClient& client, const core::StaticCacheDb& cache,
                                  int64_t location_id, const core::NameMap& names);

}  // namespace brelvix::app
