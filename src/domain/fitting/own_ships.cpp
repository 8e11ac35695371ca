/*
 * Turns a flat asset list, in which each asset names its holder by id, into one record per
 * assembled ship. It first indexes the assets by the location holding them, then looks up each
 * ship's own item id in that index to collect what sits directly in it. Items and ships are both
 * sorted, so the result doesn't hang on the order of the input.
 */
#include "domain/fitting/own_ships.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace brelvix::domain {
namespace {

constexpr std::string_view MODULE_FLAG_PREFIXES[] = {"HiSlot", "MedSlot", "LoSlot", "RigSlot", "SubSystemSlot"};

// The flag of a fitted module ("HiSlot0", ... "SubSystemSlot3").
bool is_module_flag(std::string_view flag) {
  return std::ranges::any_of(MODULE_FLAG_PREFIXES, [&](std::string_view prefix) { return flag.starts_with(prefix); });
}

// A type without a known group is in no category.
bool has_category(const DogmaTables& tables, int64_t type_id, int64_t category) {
  auto group = tables.type_group(type_id);
  return group && group->category_id == category;
}

// What the ship's hold keeps of one asset in it; none for a flag that isn't the ship's own.
std::optional<ShipItem> ship_item(const EsiAsset& asset, const DogmaTables& tables) {
  const std::string& flag = asset.location_flag;
  if (is_module_flag(flag)) {
    // A loaded charge is listed with the cargo, not as a module.
    return ShipItem{has_category(tables, asset.type_id, CHARGE_CATEGORY) ? "Cargo" : flag, asset.type_id,
                    asset.quantity};
  }
  if (flag == "Cargo" || flag == "DroneBay" || flag == "FighterBay") return ShipItem{flag, asset.type_id, asset.quantity};
  return std::nullopt;
}

}  // namespace

std::vector<AssembledShip> list_assembled_ships(const std::vector<EsiAsset>& assets, const DogmaTables& tables) {
  AssetHolders holders = asset_holders(assets);
  // Holds pointers into `assets`, which stays unchanged during the call; this one pass spares a
  // search of the full list for each ship.
  std::unordered_map<int64_t, std::vector<const EsiAsset*>> inside;
  for (const EsiAsset& asset : assets) inside[asset.location_id].push_back(&asset);

  std::vector<AssembledShip> ships;
  for (const EsiAsset& asset : assets) {
    // A packaged hull isn't a singleton and is left out.
    if (!asset.is_singleton || !has_category(tables, asset.type_id, SHIP_CATEGORY)) continue;
    AssembledShip ship{{}, asset.item_id, asset.type_id, asset_root_location(holders, asset.location_id)};
    if (auto held = inside.find(asset.item_id); held != inside.end()) {
      // Only direct contents are seen: a thing inside a container in the hold has the container as
      // its location.
      for (const EsiAsset* item : held->second) {
        if (auto kept = ship_item(*item, tables)) ship.items.push_back(std::move(*kept));
      }
    }
    std::ranges::sort(ship.items, {}, [](const ShipItem& item) { return std::tie(item.flag, item.type_id, item.quantity); });
    ships.push_back(std::move(ship));
  }
  std::ranges::sort(ships, {}, [](const AssembledShip& ship) { return std::pair(ship.type_id, ship.item_id); });
  return ships;
}

}  // namespace brelvix::domain
