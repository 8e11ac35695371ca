// A pilot's assembled ships from its assets, each with what sits in its slots, cargo, drone bay
// and fighter bay, and the outermost place that holds it; and a ship's items in the shape of
// an ESI fitting.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::domain {

struct ShipItem {
  std::string flag;  // the asset's location flag; "Cargo" for a charge loaded in a module slot
  int64_t type_id = 0;
  int64_t quantity = 0;
  friend bool operator==(const ShipItem&, const ShipItem&) = default;
};

struct AssembledShip {
  std::vector<ShipItem> items;  // by flag, type id, quantity
  int64_t item_id = 0;
  int64_t type_id = 0;
  int64_t location_id = 0;  // the station, structure or system holding it
  friend bool operator==(const AssembledShip&, const AssembledShip&) = default;
};

// By hull type id, then item id.
std::vector<AssembledShip> list_assembled_ships(const std::vector<EsiAsset>& assets, const DogmaTables& tables);

// [{"flag", "type_id", "quantity"}, ...] in order.
nlohmann::json ship_items_to_esi_json(std::span<const ShipItem> items);

// The flag of a fitted module ("HiSlot0", ... "SubSystemSlot3").
bool is_module_flag(std::string_view flag);

}  // namespace brelvix::domain
