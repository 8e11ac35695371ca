/*
 * Prices one way of inventing and building a blueprint copy, then compares the ways by profit per
 * unit. An option is worked out in order: chance, runs, cost per successful copy, materials, job
 * fee and profit, each step using the ones before. The comparison starts from no decryptor and
 * runs the same evaluation for each decryptor with a usable price.
 */
#include "domain/industry/invention.hpp"

#include <algorithm>
#include <compare>

#include "domain/industry/material_quantity.hpp"
#include "base/numeric.hpp"

namespace brelvix::domain {

double invention_chance(double base_chance, int32_t science_level_1, int32_t science_level_2,
                        int32_t encryption_level, double multiplier) {
  // Levels 4 and 4 with encryption 4 give 8/30 + 1 + 4/40, about 1.367; a base chance of 0.34 then
  // becomes about 0.465.
  double sciences = std::clamp(science_level_1, 0, 5) + std::clamp(science_level_2, 0, 5);
  double factor = (sciences / 30 + 1) + std::clamp(encryption_level, 0, 5) / 40.0;
  return std::clamp(factor * base_chance * multiplier, 0.0, 1.0);
}

std::optional<InventionOption> evaluate_invention_option(const InventionCostInputs& inputs,
                                                         const Decryptor* decryptor, double decryptor_price) {
  InventionOption option;
  double multiplier = 1;
  int64_t runs_modifier = 0;
  double price = 0;
  option.me = 2;
  option.te = 4;
  if (decryptor) {
    multiplier = decryptor->chance_multiplier;
    runs_modifier = decryptor->runs_modifier;
    option.me = std::clamp(2 + decryptor->me_modifier, 0, 10);
    option.te = std::clamp(4 + decryptor->te_modifier, 0, 20);
    price = decryptor_price;
    option.decryptor = std::string(decryptor->name);
  }
  option.chance = invention_chance(inputs.base_chance, inputs.science_level_1, inputs.science_level_2,
                                   inputs.encryption_level, multiplier);
  // Written so that a NaN chance also gives no option instead of NaN costs.
  if (!(option.chance > 0) || inputs.units_per_run <= 0) return std::nullopt;
  // At least one run is kept, so a modifier that lowers the runs can't bring the units to 0. The
  // sum saturates instead of overflowing.
  option.runs = std::max<int64_t>(base::saturating_add(inputs.base_runs, runs_modifier), 1);
  double runs = static_cast<double>(option.runs);

  // The structure's job cost bonus does not apply to invention.
  double attempt_cost =
      0.02 * inputs.estimated_item_value * (inputs.invention_cost_index + inputs.facility_tax + 0.04);
  for (const PricedQuantity& input : inputs.invention_inputs) {
    attempt_cost += static_cast<double>(input.quantity) * input.unit_price;
  }
  attempt_cost += price;
  // A success takes 1/chance attempts on average: at 10 million ISK an attempt and a chance of
  // 0.4, a copy costs 25 million. The decryptor is part of the attempt, so its price is divided
  // too.
  option.invention_cost = attempt_cost / option.chance;

  double material_factor = std::clamp(inputs.material_factor, 0.0, 1.0);
  for (const PricedQuantity& material : inputs.product_materials) {
    int64_t quantity = material_quantity(material.quantity, option.runs, option.me, material_factor);
    option.material_cost += static_cast<double>(quantity) * material.unit_price;
  }
  double cost_factor = std::clamp(inputs.cost_factor, 0.0, 1.0);
  // The cost factor scales the cost index only, not the tax or the fixed 0.04. An item value of
  // 1,000,000 with factor 0.95, index 0.05 and tax 0.01 gives 97,500 a run.
  option.job_fee =
      inputs.estimated_item_value * (cost_factor * inputs.cost_index + inputs.facility_tax + 0.04) * runs;
  // Units per run and runs are both above 0 here, so the divisions by units below can't be by
  // zero.
  option.units = base::saturating_mul(inputs.units_per_run, option.runs);
  double units = static_cast<double>(option.units);
  double total_cost = option.invention_cost + option.material_cost + option.job_fee;
  option.profit = units * inputs.net_price - total_cost;
  option.profit_per_unit = option.profit / units;
  option.cost_per_unit = total_cost / units;
  return option;
}

std::optional<InventionOption> best_decryptor_option(const InventionCostInputs& inputs,
                                                     std::span<const DecryptorPrice> decryptor_prices) {
  // The option without a decryptor is the one to beat; it may be none, and then the first valid
  // decryptor option takes its place.
  std::optional<InventionOption> best = evaluate_invention_option(inputs, nullptr, 0);
  auto consider = [&](std::optional<InventionOption> option) {
    // IEEE total order, so a NaN profit cannot make the comparison meaningless; a tie goes
    // to the option tried later.
    if (option && (!best || std::strong_order(option->profit_per_unit, best->profit_per_unit) >= 0)) {
      best = std::move(option);
    }
  };
  for (const Decryptor& decryptor : DECRYPTORS) {
    auto listed = std::ranges::find(decryptor_prices, decryptor.name, &DecryptorPrice::first);
    // Negated so that a NaN price is skipped along with zero and negative ones.
    if (listed == decryptor_prices.end() || !(listed->second > 0)) continue;
    consider(evaluate_invention_option(inputs, &decryptor, listed->second));
  }
  return best;
}

}  // namespace brelvix::domain
