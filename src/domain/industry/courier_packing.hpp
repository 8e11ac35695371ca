// Splitting the finished products waiting at home into courier contracts for the market hub:
// each contract within the courier's volume and collateral limits, the items worth most per
// m³ first. An item bigger than a whole contract travels alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace brelvix::domain {

struct HaulLine {
  int64_t type_id = 0;
  int64_t count = 0;  // units
  double volume = 0;  // m³ a unit
  double value = 0;  // ISK a unit
};

struct CourierLoad {
  std::vector<HaulLine> items;  // each with the units put in this contract
  double volume = 0;
  double collateral = 0;
};

std::vector<CourierLoad> pack_courier_contracts(std::span<const HaulLine> lines, double load_m3, double collateral_cap);

}  // namespace brelvix::domain
