#include "domain/pilot/esi_assets.hpp"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"

namespace brelvix::domain {
namespace {

template <class Value>
std::optional<EsiAsset> read_asset(const Value& element) {
  using Access = JsonAccess<Value>;
  std::optional<int64_t> item_id;
  std::optional<int64_t> type_id;
  std::optional<int64_t> location_id;
  EsiAsset asset;
  // Every member met is assigned, a mistyped one its default, so of a key named twice the
  // last counts whichever reader met it.
  bool object = Access::each_member(element, [&](std::string_view key, const Value& value) {
    if (key == "item_id") {
      item_id = Access::integer(value);
    } else if (key == "type_id") {
      type_id = Access::integer(value);
    } else if (key == "location_id") {
      location_id = Access::integer(value);
    } else if (key == "location_type") {
      asset.location_type = Access::text(value).value_or("");
    } else if (key == "quantity") {
      // An integer out of the signed range still names a stack, so it counts as one item.
      asset.quantity = std::max<int64_t>(Access::integer(value).value_or(1), 1);
    } else if (key == "is_blueprint_copy") {
      asset.is_blueprint_copy = Access::boolean(value).value_or(false);
    } else if (key == "location_flag") {
      asset.location_flag = Access::text(value).value_or("");
    } else if (key == "is_singleton") {
      asset.is_singleton = Access::boolean(value).value_or(false);
    }
  });
  if (!object || !item_id || !type_id || !location_id) return std::nullopt;
  asset.item_id = *item_id;
  asset.type_id = *type_id;
  asset.location_id = *location_id;
  return asset;
}

}  // namespace

std::optional<EsiAsset> read_esi_asset(const nlohmann::json& element) { return read_asset(element); }

std::optional<EsiAsset> read_esi_asset(const simdjson::dom::element& element) { return read_asset(element); }

std::vector<EsiAsset> parse_esi_assets(const nlohmann::json& answer) {
  std::vector<EsiAsset> assets;
  if (!answer.is_array()) return assets;
  assets.reserve(answer.size());
  for (const nlohmann::json& element : answer) {
    if (auto asset = read_esi_asset(element)) assets.push_back(std::move(*asset));
  }
  return assets;
}

EsiAsset ship_in_space_asset(const ActiveShip& ship, int64_t system_id) {
  return {.item_id = ship.item_id,
          .type_id = ship.type_id,
          .location_id = system_id,
          .location_type = "solar_system",
          .is_singleton = true};
}

RootAssetLocations root_asset_locations(const std::vector<EsiAsset>& assets) {
  // A copy is left out of the totals, not out of the walk: what names it as its place still
  // follows it outward.
  AssetHolders holders = asset_holders(assets);
  RootAssetLocations roots;
  for (const EsiAsset& asset : assets) {
    if (asset.is_blueprint_copy) continue;
    roots[asset_root_location(holders, asset.location_id)][asset.type_id] += static_cast<uint64_t>(asset.quantity);
  }
  return roots;
}

AssetHolders asset_holders(const std::vector<EsiAsset>& assets) {
  AssetHolders holders;
  holders.reserve(assets.size());
  for (const EsiAsset& asset : assets) holders.insert_or_assign(asset.item_id, asset.location_id);
  return holders;
}

int64_t asset_root_location(const AssetHolders& holders, int64_t location_id) {
  int64_t place = location_id;
  for (int moves = 0; moves < MAX_ASSET_MOVES; ++moves) {
    auto holder = holders.find(place);
    if (holder == holders.end()) break;
    place = holder->second;
  }
  return place;
}

}  // namespace brelvix::domain
