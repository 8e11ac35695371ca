// A pilot's asset list as ESI gives it, read into plain records, and every
// stack attributed to the outermost place that holds it: the station, structure or system,
// found by following the item ids of the ships and containers it is packed in. Pure; the
// assets tab and the fittings screen read lists with it, and an unreadable entry is skipped,
// never failing the list.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Whole, not forward-declared: beside the nlohmann overload, clang weighs nlohmann's
// conversion to the element type, which needs it complete.
#include <simdjson.h>

#include <nlohmann/json_fwd.hpp>

#include "domain/active_ship.hpp"

namespace brelvix::domain {

struct EsiAsset {
  int64_t item_id = 0;
  int64_t type_id = 0;
  // A station, structure or system, or the item id of the ship or container holding it.
  int64_t location_id = 0;
  std::string location_type;
  int64_t quantity = 1;  // never below 1
  bool is_blueprint_copy = false;
  std::string location_flag;
  bool is_singleton = false;  // assembled
  friend bool operator==(const EsiAsset&, const EsiAsset&) = default;
};

// None unless `item_id`, `type_id` and `location_id` are JSON integers in the signed 64-bit range.
// Of a key named twice the last counts. The same rules over a page element as simdjson read it
// (the asset pages stream through core/esi/esi_page_rows.hpp).
std::optional<EsiAsset> read_esi_asset(const nlohmann::json& element);
std::optional<EsiAsset> read_esi_asset(const simdjson::dom::element& element);

// The readable elements of an array, in order; anything but an array gives none.
std::vector<EsiAsset> parse_esi_assets(const nlohmann::json& answer);

// The asset ESI leaves out for the pilot's ship in space: assembled, one, in the solar system.
EsiAsset ship_in_space_asset(const ActiveShip& ship, int64_t system_id);

// Root location id to type id to total quantity; blueprint copies are left out.
using RootAssetLocations = std::map<int64_t, std::map<int64_t, uint64_t>>;

// Containers nest only a few deep in the game; a longer chain is a cycle in the data.
inline constexpr int MAX_ASSET_MOVES = 10;

RootAssetLocations root_asset_locations(const std::vector<EsiAsset>& assets);

// Item id to the place that holds it (a later asset of one id wins).
using AssetHolders = std::unordered_map<int64_t, int64_t>;
AssetHolders asset_holders(const std::vector<EsiAsset>& assets);

// The outermost place holding what sits at `location_id`: followed outward through the holders
// at most MAX_ASSET_MOVES times.
int64_t asset_root_location(const AssetHolders& holders, int64_t location_id);

}  // namespace brelvix::domain
