// Readers of the ESI lists the industry scan turns into lookup maps: the game's adjusted
// prices and where each of a pilot's assets sits. Malformed fields read as 0 or empty.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "domain/industry/cost_model.hpp"

namespace brelvix::domain {

struct AssetLocation {
  int64_t location_id = 0;
  std::string location_type;
};

// Item id → where the item sits (a station, a structure or another item).
using AssetLocations = std::unordered_map<int64_t, AssetLocation>;

// The array of /markets/prices; a later element for a type replaces an earlier one, and an
// element without a price enters with 0. Anything but an array gives an empty map.
PriceMap collect_adjusted_prices(const nlohmann::json& prices);

// Enters one element of a pilot's asset list; a later item id replaces an earlier one.
void read_asset_row(const nlohmann::json& asset, AssetLocations& locations);

}  // namespace brelvix::domain
