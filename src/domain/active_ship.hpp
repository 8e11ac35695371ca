// The ship a pilot flies, as ESI's /characters/{id}/ship answer names it. ESI's asset list holds
// a docked ship but leaves out one in space, though it lists the fitting under the ship's item
// id; so each reader of a pilot's assets adds the ship when none of them is that item.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct ActiveShip {
  int64_t item_id = 0;
  int64_t type_id = 0;
};

// None unless `ship_item_id` and `ship_type_id` are integers above 0.
std::optional<ActiveShip> read_active_ship(const nlohmann::json& answer);

// True when none of the assets is the ship: it is in space.
template <class Asset>
bool ship_in_space(const ActiveShip& ship, const std::vector<Asset>& assets) {
  return std::ranges::none_of(assets, [&ship](const Asset& asset) { return asset.item_id == ship.item_id; });
}

}  // namespace brelvix::domain
