/*
 * Costs a number of runs of one blueprint and measures how much of the material value a set of ore
 * materials covers. cost_blueprint_runs fills a breakdown from the blueprint and the borrowed
 * price and volume maps; run_cost and run_profit then sum its fields. Its cost lines are also the
 * input of ore_value_share, where a unit price of 0 marks a material without a price.
 */
#include "domain/industry/cost_model.hpp"

#include <algorithm>
#include <cmath>

#include "domain/industry/material_quantity.hpp"
#include "base/numeric.hpp"

namespace brelvix::domain {
namespace {

// An id without an entry counts as 0, so an unknown volume adds no hauling.
double lookup(const std::unordered_map<int64_t, double>& map, int64_t id) {
  auto it = map.find(id);
  return it == map.end() ? 0 : it->second;
}

// One unit takes the larger of its volume share and its collateral share of a contract.
double courier_share(double volume, double unit_price, const CostContext& context) {
  // A limit of 0 or less switches its share off and avoids a division by zero. With 5 m³ of a 100
  // m³ load and a price of 300 under a cap of 1000, the shares are 0.05 and 0.3, and 0.3 counts.
  double by_volume = context.load_m3 > 0 ? volume / context.load_m3 : 0;
  double by_value = context.collateral_cap > 0 ? unit_price / context.collateral_cap : 0;
  return std::fmax(by_volume, by_value);  // fmax lets a number win over a NaN
}

}  // namespace

double run_cost(const CostBreakdown& cost) {
  return cost.material_cost + cost.job_fee + cost.material_hauling + cost.product_hauling + cost.sales_fees;
}

double run_profit(const CostBreakdown& cost) { return cost.output_value - run_cost(cost); }

double price_material_list(const ManufacturingBlueprint& blueprint, const PriceMap& prices) {
  double value = 0;
  for (const MaterialQty& material : blueprint.materials) {
    auto it = prices.find(material.material_id);
    if (it != prices.end()) value += static_cast<double>(material.qty) * it->second;
  }
  return value;
}

CostBreakdown cost_blueprint_runs(const ManufacturingBlueprint& blueprint, int32_t material_efficiency, int64_t runs,
                                  double unit_price, const CostContext& context) {
  int64_t n = std::max<int64_t>(runs, 1);
  // Clamped so that a facility can neither raise the quantities above the blueprint's nor turn
  // them negative.
  double multiplier = std::clamp(context.facility.material, 0.0, 1.0);
  CostBreakdown cost;
  cost.lines.reserve(blueprint.materials.size());
  for (const MaterialQty& material : blueprint.materials) {
    int64_t quantity = material_quantity(material.qty, n, material_efficiency, multiplier);
    auto priced = context.material_prices.find(material.material_id);
    double price = priced == context.material_prices.end() ? 0 : priced->second;
    // The test also fails for a NaN price, which therefore counts as missing and can't spread into
    // the totals.
    if (price > 0) {
      cost.lines.push_back({material.material_id, quantity, price});
      cost.material_cost += price * static_cast<double>(quantity);
    } else {
      cost.missing.push_back(material.material_id);
      // The line is kept with price 0, so the quantity needed stays visible and lines follow the
      // blueprint's order.
      cost.lines.push_back({material.material_id, quantity, 0});
    }
    // Unpriced materials still have to be hauled.
    double volume = lookup(context.volumes, material.material_id);
    cost.material_hauling += (static_cast<double>(quantity) * volume) * context.own_per_m3;
  }
  // The fee is based on the blueprint's base quantities at adjusted prices, so neither material
  // efficiency nor hub prices change it.
  double item_value = price_material_list(blueprint, context.adjusted_prices);
  // The facility's factor scales only the system index. With factor 0.97, index 0.05 and tax 0.01
  // the rate is 0.0485 + 0.01 + 0.04 = 0.0985, so an item value of 1,000,000 costs 98,500 a run.
  double cost_factor = std::clamp(context.facility.cost, 0.0, 1.0);
  // Every job pays a fixed 4 % of the item value on top of the index and the tax.
  cost.job_fee = ((cost_factor * context.cost_index + context.facility_tax) + 0.04) * item_value *
                 static_cast<double>(n);
  // The product of batch size and runs stops at the integer limit when it would overflow.
  cost.units = base::saturating_mul(std::max<int64_t>(blueprint.product_qty, 1), n);
  double units = static_cast<double>(cost.units);
  cost.output_value = unit_price * units;
  cost.sales_fees = context.sales_fee * cost.output_value;
  double product_volume = lookup(context.volumes, blueprint.product_id);
  // The courier's price for one unit is its share of a contract times the price of the whole trip:
  // a share of 0.3 over 10 jumps at 1000 each is 3000. A negative jump count is taken as 0.
  double courier = courier_share(product_volume, unit_price, context) *
                   (std::max(context.hub_jumps, 0) * context.per_jump);
  cost.product_hauling = (context.own_per_m3 * product_volume + courier) * units;
  return cost;
}

CostBreakdown cost_one_run(const ManufacturingBlueprint& blueprint, int32_t material_efficiency, double unit_price,
                           const CostContext& context) {
  return cost_blueprint_runs(blueprint, material_efficiency, 1, unit_price, context);
}

OreShare ore_value_share(std::span<const CostLine> lines, const TypeIdSet& ore_materials) {
  if (lines.empty()) return {};
  auto covered_by_ore = [&](const CostLine& line) { return ore_materials.contains(line.type_id); };
  // Full coverage is settled before any price is looked at, so it holds even when the covered
  // materials have no price. An empty set never reports full coverage.
  if (!ore_materials.empty() && std::ranges::all_of(lines, covered_by_ore)) return {true, 1};
  double total = 0;
  double covered = 0;
  for (const CostLine& line : lines) {
    double value = static_cast<double>(line.quantity) * line.unit_price;
    total += value;
    if (covered_by_ore(line)) {
      covered += value;
    } else if (line.unit_price <= 0) {
      return {};  // a share of an unknown value is not given
    }
  }
  // Without a positive total there is nothing to divide by. Otherwise 300 covered out of 400 gives
  // a share of 0.75.
  if (total <= 0) return {};
  return {false, std::max(covered / total, 0.0)};
}

}  // namespace brelvix::domain
