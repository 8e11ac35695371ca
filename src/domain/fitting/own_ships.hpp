// A pilot's assembled ships from its assets, each with what sits in its slots, cargo, drone bay
// and fighter bay, and the outermost place that holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/esi_fitting.hpp"
#include "domain/pilot/esi_assets.hpp"

namespace brelvix::domain {

// One thing in or on a ship: its asset's location flag ("Cargo" for a charge loaded in a module
// slot), type and quantity.
using ShipItem = EsiFitItem;

struct AssembledShip {
  std::vector<ShipItem> items;  // by flag, type id, quantity
  int64_t item_id = 0;
  int64_t type_id = 0;
  int64_t location_id = 0;  // the station, structure or system holding it
  friend bool operator==(const AssembledShip&, const AssembledShip&) = default;
};

// By hull type id, then item id.
std::vector<AssembledShip> list_assembled_ships(const std::vector<EsiAsset>& assets, const DogmaTables& tables);

}  // namespace brelvix::domain
