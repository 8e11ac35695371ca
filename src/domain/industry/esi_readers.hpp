// Readers of the ESI answers the industry scans turn into lookup values: the game's adjusted
// prices, a pilot's assets and where each sits, a system's industry cost indices and a player
// structure's record. Malformed fields read as 0 or empty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Whole, not forward-declared: beside the nlohmann overload, clang weighs nlohmann's
// conversion to the element type, which needs it complete.
#include <simdjson.h>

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

// One element of a pilot's asset list. A missing or mistyped field reads as 0, empty or false,
// an element that is no object as all of them, so every element is a row; of a key named twice
// the last counts. The same rules over a page element as simdjson read it (the asset pages
// stream through core/esi/esi_page_rows.hpp).
struct AssetRow {
  int64_t item_id = 0;
  int64_t location_id = 0;  // a station, a structure or the item holding it
  std::string location_type;
  int64_t type_id = 0;
  int64_t quantity = 0;  // as ESI sends it
  bool is_singleton = false;  // assembled
  friend bool operator==(const AssetRow&, const AssetRow&) = default;
};

std::optional<AssetRow> read_asset_row(const nlohmann::json& asset);
std::optional<AssetRow> read_asset_row(const simdjson::dom::element& asset);

// Enters where the row's item sits; a later item id replaces an earlier one.
void enter_asset_location(const AssetRow& row, AssetLocations& locations);

// Enters one element of a pilot's asset list, as read_asset_row reads it.
void read_asset_row(const nlohmann::json& asset, AssetLocations& locations);

// Which entry of the system's "cost_indices" counts: the first of the activity (its index 0
// when that is no number), or the first of the activity whose index is a number.
enum class CostIndexEntry { first_of_activity, first_with_number };

// The cost index of the activity in the first element of /industry/systems for the system;
// the search ends at that element. None when the system or the entry is missing.
std::optional<double> read_cost_index(const nlohmann::json& systems, int64_t system_id, std::string_view activity,
                                      CostIndexEntry entry);

// What the industry scan takes of a /universe/structures/{id} record.
struct StructureRecord {
  int64_t solar_system_id = 0;
  std::string name;
};
StructureRecord read_structure_record(const nlohmann::json& record);

}  // namespace brelvix::domain
