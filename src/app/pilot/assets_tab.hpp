// The character page's Assets tab: where a pilot's belongings are and what they are worth at the
// player's market hub, place by place, and for goods sitting in another trade hub whether selling
// them there now beats hauling them home by courier and listing them. Reads prices, fees,
// courier rates, volumes, routes and names once per view (Fuzzwork once per hub place); stores
// nothing and never fails.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::app {

inline constexpr size_t ASSET_ROWS_PER_PLACE = 25;

// The tab's body: the pilot's asset pages at `path` ("/characters/{id}/assets"), each read into
// records as it arrives (no joined list is built), with the pilot's ship in space, then drawn.
std::expected<std::string, core::EsiError> read_pilot_assets_tab(const core::EsiClient& client,
                                                                 const std::string& path);

// `assets` is the pilot's whole asset list.
std::string render_pilot_assets(const core::EsiClient& client, const std::vector<domain::EsiAsset>& assets);

}  // namespace brelvix::app
