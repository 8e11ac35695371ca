// The character page's Assets tab: where a pilot's belongings are and what they are worth at the
// player's market hub, place by place, and for goods sitting in another trade hub whether selling
// them there now beats hauling them home by courier and listing them. Reads prices, fees,
// courier rates, volumes, routes and names once per view (Fuzzwork once per hub place); stores
// nothing and never fails.
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"

namespace brelvix::app {

inline constexpr size_t ASSET_ROWS_PER_PLACE = 25;

// `answer` is the pilot's whole asset list, every page joined.
std::string render_pilot_assets(const core::EsiClient& client, const nlohmann::json& answer);

}  // namespace brelvix::app
