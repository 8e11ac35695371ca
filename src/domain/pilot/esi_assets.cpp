#include "domain/pilot/esi_assets.hpp"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

std::string text_or_empty(const nlohmann::json& element, std::string_view name) {
  const std::string* text = json_text(element, name);
  return text ? *text : std::string();
}

bool flag_or_false(const nlohmann::json& element, std::string_view name) {
  const nlohmann::json* value = json_member(element, name);
  return value && value->is_boolean() && value->get<bool>();
}

// An integer out of the signed range still names a stack, so it counts as one item.
int64_t stack_size(const nlohmann::json& element) {
  std::optional<int64_t> quantity = json_integer(element, "quantity");
  return quantity && *quantity >= 1 ? *quantity : 1;
}

}  // namespace

std::optional<EsiAsset> read_esi_asset(const nlohmann::json& element) {
  auto item_id = json_integer(element, "item_id");
  auto type_id = json_integer(element, "type_id");
  auto location_id = json_integer(element, "location_id");
  if (!item_id || !type_id || !location_id) return std::nullopt;
  return EsiAsset{*item_id,
                  *type_id,
                  *location_id,
                  text_or_empty(element, "location_type"),
                  stack_size(element),
                  flag_or_false(element, "is_blueprint_copy"),
                  text_or_empty(element, "location_flag"),
                  flag_or_false(element, "is_singleton")};
}

std::vector<EsiAsset> parse_esi_assets(const nlohmann::json& answer) {
  std::vector<EsiAsset> assets;
  if (!answer.is_array()) return assets;
  assets.reserve(answer.size());
  for (const nlohmann::json& element : answer) {
    if (auto asset = read_esi_asset(element)) assets.push_back(std::move(*asset));
  }
  return assets;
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
