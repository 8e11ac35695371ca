// What runs of one blueprint cost and earn at the industry home: materials after efficiency
// and the facility, the job fee, own hauling and the courier to market, and sales fees. Pure
// functions over borrowed maps; the industry scan costs every candidate product with them.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/industry/blueprint_tables.hpp"
#include "domain/industry/facility.hpp"

namespace brelvix::domain {

using PriceMap = std::unordered_map<int64_t, double>;
using VolumeMap = std::unordered_map<int64_t, double>;
using TypeIdSet = std::unordered_set<int64_t>;

// Everything a costing needs besides the blueprint; it borrows the three maps.
struct CostContext {
  const PriceMap& material_prices;  // ISK per unit at the materials hub
  const PriceMap& adjusted_prices;  // the game's adjusted prices, for the estimated item value
  const VolumeMap& volumes;  // packaged m³ per unit
  double cost_index = 0;  // manufacturing cost index of the home system
  double facility_tax = 0;
  double sales_fee = 0;  // fraction of the sale value paid in market fees
  double per_jump = 0;  // courier price per jump for one full contract
  double load_m3 = 0;
  double collateral_cap = 0;
  double own_per_m3 = 0;
  int32_t hub_jumps = 0;  // courier jumps from the materials hub to the market hub
  FacilityBonus facility;
};

struct CostLine {
  int64_t type_id = 0;
  int64_t quantity = 0;
  double unit_price = 0;  // 0 when the material has no usable price
};

struct CostBreakdown {
  std::vector<CostLine> lines;  // blueprint order
  std::vector<int64_t> missing;  // materials without a usable price; the cost is then incomplete
  int64_t units = 0;
  double material_cost = 0;
  double job_fee = 0;
  double material_hauling = 0;
  double product_hauling = 0;
  double sales_fees = 0;
  double output_value = 0;
};

// The five costs, summed in their field order.
double run_cost(const CostBreakdown& cost);
// Output value less the run cost.
double run_profit(const CostBreakdown& cost);

// The value of one run's base materials (before efficiency); a material without a price adds
// nothing. With adjusted prices this is the estimated item value the job fee is charged on.
double price_material_list(const ManufacturingBlueprint& blueprint, const PriceMap& prices);

// A run count below 1 costs one run; `unit_price` is the expected sale price of one unit.
CostBreakdown cost_blueprint_runs(const ManufacturingBlueprint& blueprint, int32_t material_efficiency, int64_t runs,
                                  double unit_price, const CostContext& context);
CostBreakdown cost_one_run(const ManufacturingBlueprint& blueprint, int32_t material_efficiency, double unit_price,
                           const CostContext& context);

struct OreShare {
  bool all_covered = false;
  double share = 0;
};

// How much of the material value the given set of materials (the minerals of common ore)
// covers; no share is given when an uncovered material has no price.
OreShare ore_value_share(std::span<const CostLine> lines, const TypeIdSet& ore_materials);

}  // namespace brelvix::domain
