/*
 * Narrows the candidate blueprints to a shortlist, then works out what one blueprint earns a day.
 * preselect_candidates lets owned blueprints with a market-hub ask straight through and ranks the
 * rest by profit a second under fixed skill levels; cost_candidate then costs a single blueprint
 * at its expected sale price and caps its daily output. Both take the efficiencies from
 * best_owned_blueprint and the costs from cost_one_run, so they differ in price, skills and caps.
 * No state is kept between calls, and the input structs hold references, so what they refer to
 * must outlive them.
 */
#include "domain/industry/scan_costing.hpp"

#include <algorithm>
#include <string>

#include "base/numeric.hpp"
#include "domain/industry/build_order.hpp"
#include "domain/industry/job_time.hpp"
#include "domain/industry/scan_filters.hpp"

namespace brelvix::domain {
namespace {

// Pre-selection assumes a well-trained builder.
constexpr int32_t PRESELECT_INDUSTRY = 5;
constexpr int32_t PRESELECT_ADVANCED_INDUSTRY = 0;

// None keeps a type without a price distinct from one priced at 0.
std::optional<double> price_of(const PriceMap& prices, int64_t type_id) {
  auto found = prices.find(type_id);
  return found == prices.end() ? std::nullopt : std::optional<double>(found->second);
}

// The price one unit is expected to sell for: the hub's lowest ask, capped at what the last
// 30 days traded at on average.
double sale_price(double ask, const ProductSales* sales) {
  // Without history, or with a weighted price of 0, there is nothing to cap by and the ask stands.
  // With a weighted price of 100, an ask of 120 gives 100 and an ask of 90 stays 90.
  if (sales && sales->weighted_price > 0) return std::min(ask, sales->weighted_price);
  return ask;
}

// The pointers lead into inputs.pilots and hold only while that vector is unchanged. The sort here
// also decides the order in which cost_candidate lists the builders' names.
std::vector<const IndustryPilot*> builders_of(const ManufacturingBlueprint& blueprint, const CostingInputs& inputs) {
  std::vector<const IndustryPilot*> builders;
  for (const IndustryPilot& pilot : inputs.pilots) {
    if (pilot_can_build(inputs.skill_ids, blueprint, pilot)) builders.push_back(&pilot);
  }
  sort_pilots_by_build_slots(builders, inputs.skill_ids);
  return builders;
}

double fastest_run(const ManufacturingBlueprint& blueprint, int32_t time_efficiency,
                   std::span<const IndustryPilot* const> builders, const SkillIds& skill_ids) {
  // With no builder the time is worked out at level 0 in both skills, so the item still gets a run
  // time.
  if (builders.empty()) return manufacturing_time(blueprint.time, time_efficiency, 0, 0);
  double fastest = 0;
  // Lets the first pilot's time replace the starting 0, which would otherwise stay the minimum.
  bool first = true;
  for (const IndustryPilot* pilot : builders) {
    double time = manufacturing_time(blueprint.time, time_efficiency, pilot->skill_level(skill_ids, "Industry"),
                                     pilot->skill_level(skill_ids, "Advanced Industry"));
    if (first || time < fastest) fastest = time;
    first = false;
  }
  return fastest;
}

// Only when every owned blueprint is a copy: the units their runs can still make.
std::optional<int64_t> units_left_on_copies(const std::vector<OwnedBlueprint>& copies, int64_t product_qty) {
  if (copies.empty()) return std::nullopt;
  int64_t runs = 0;
  for (const OwnedBlueprint& copy : copies) {
    // A single entry with fewer than 1 run lifts the limit for all of them. Otherwise the runs add
    // up: copies with 10 and 5 runs of a product made 100 at a time leave 1,500 units.
    if (copy.runs < 1) return std::nullopt;
    runs = base::saturating_add(runs, copy.runs);
  }
  return base::saturating_mul(runs, product_qty);
}

// With a price at only one hub that price is taken; with none at either the result is none.
std::optional<double> cheaper_blueprint_price(const CostingInputs& inputs, int64_t bp_id) {
  std::optional<double> at_materials_hub = price_of(inputs.materials_hub_prices, bp_id);
  std::optional<double> at_market_hub = price_of(inputs.hub_prices, bp_id);
  if (at_materials_hub && at_market_hub) return std::min(*at_materials_hub, *at_market_hub);
  return at_materials_hub ? at_materials_hub : at_market_hub;
}

// A skill without a type row is shown by its id as text, so no requirement drops out of the list.
std::vector<SkillNeed> named_skills(const ManufacturingBlueprint& blueprint, const TypeInfoMap& types) {
  std::vector<SkillNeed> skills;
  skills.reserve(blueprint.skills.size());
  for (const SkillRequirement& skill : blueprint.skills) {
    auto row = types.find(skill.skill_id);
    skills.push_back({row == types.end() ? std::to_string(skill.skill_id) : row->second.name, skill.level});
  }
  return skills;
}

}  // namespace

std::vector<const ManufacturingBlueprint*> preselect_candidates(
    std::span<const ManufacturingBlueprint* const> candidates, const PreselectionInputs& inputs) {
  struct Scored {
    const ManufacturingBlueprint* blueprint;
    double isk_per_second;
  };
  // Owned blueprints go in here during the loop and the ranked ones are appended after it, which
  // puts the owned ones first and keeps them out of the limit.
  std::vector<const ManufacturingBlueprint*> chosen;
  std::vector<Scored> scored;
  for (const ManufacturingBlueprint* blueprint : candidates) {
    bool owned = inputs.owned.contains(blueprint->bp_id);
    // A blueprint nobody owns has to be bought.
    if (!owned && !inputs.materials_hub_prices.contains(blueprint->bp_id) &&
        !inputs.hub_prices.contains(blueprint->bp_id)) {
      continue;
    }
    std::optional<double> ask = price_of(inputs.hub_prices, blueprint->product_id);
    if (!ask) continue;
    // Owned blueprints skip the costing below, so one that loses money or lacks a material price
    // is still kept at this stage.
    if (owned) {
      chosen.push_back(blueprint);
      continue;
    }
    BestBlueprint best = best_owned_blueprint(inputs.owned, blueprint->bp_id);
    CostBreakdown cost = cost_one_run(*blueprint, best.material_efficiency, *ask, inputs.context);
    double profit = run_profit(cost);
    // A cost with unpriced materials would be too low and the profit too high, so such a candidate
    // is dropped. The negated comparison also drops a profit that is not a number.
    if (!cost.missing.empty() || !(profit > 0)) continue;
    // Fixed levels keep the score independent of the pilots. A time below 1 second counts as 1,
    // which rules out division by zero; a profit of 6,000 over 1,200 seconds scores 5.
    double time = manufacturing_time(blueprint->time, best.time_efficiency, PRESELECT_INDUSTRY,
                                     PRESELECT_ADVANCED_INDUSTRY);
    scored.push_back({blueprint, profit / std::max(time, 1.0)});
  }
  std::ranges::stable_sort(scored, [](const Scored& a, const Scored& b) { return a.isk_per_second > b.isk_per_second; });
  if (scored.size() > UNOWNED_CANDIDATE_LIMIT) scored.resize(UNOWNED_CANDIDATE_LIMIT);
  for (const Scored& candidate : scored) chosen.push_back(candidate.blueprint);
  return chosen;
}

std::optional<CostedItem> cost_candidate(const ManufacturingBlueprint& blueprint, const CostingInputs& inputs) {
  auto row = inputs.types.find(blueprint.product_id);
  std::optional<double> ask = price_of(inputs.hub_prices, blueprint.product_id);
  if (row == inputs.types.end() || !ask) return std::nullopt;
  auto history = inputs.sales.find(blueprint.product_id);
  const ProductSales* sales = history == inputs.sales.end() ? nullptr : &history->second;

  CostedItem item;
  // Set before cost_one_run, which takes this price, so the profit rests on the expected sale
  // price and not on the raw ask.
  item.unit_price = sale_price(*ask, sales);
  item.daily_volume = sales ? sales->daily_volume : 0;
  BestBlueprint best = best_owned_blueprint(inputs.owned, blueprint.bp_id);
  item.cost = cost_one_run(blueprint, best.material_efficiency, item.unit_price, inputs.context);
  double profit = run_profit(item.cost);
  if (!(profit > 0)) return std::nullopt;

  std::vector<const IndustryPilot*> builders = builders_of(blueprint, inputs);
  item.run_time = fastest_run(blueprint, best.time_efficiency, builders, inputs.skill_ids);
  for (const IndustryPilot* pilot : builders) item.builders.push_back(pilot->name);
  OreShare ore = ore_value_share(item.cost.lines, inputs.ore_minerals);
  item.all_from_ore = ore.all_covered;
  item.ore_share = ore.share;

  double per_run = static_cast<double>(blueprint.product_qty);
  // A run time of 0 gives 0 units instead of a division by zero. At 3,600 seconds and 10 units a
  // run, a slot makes 24 runs or 240 units a day; a share of 0.1 in a daily volume of 1,500 allows
  // 150, so the item is market limited at 150.
  double slot_units = item.run_time > 0 ? SECONDS_PER_DAY / item.run_time * per_run : 0;
  double market_units = inputs.share * item.daily_volume;
  item.market_limited = slot_units > market_units;
  item.units_per_day = std::min(slot_units, market_units);
  // Must come before best.copies is moved into the item. The total left on the copies caps the
  // daily figure, so 100 units left turn 150 a day into 100; market_limited is not changed by it.
  item.copy_units = units_left_on_copies(best.copies, blueprint.product_qty);
  if (item.copy_units) item.units_per_day = std::min(item.units_per_day, static_cast<double>(*item.copy_units));
  // The profit is for a whole run, so it is divided by the units the run yields: 5,000 over 10
  // units at 150 units a day is 75,000. At least 1 unit is assumed, to avoid dividing by zero.
  item.isk_per_day = item.units_per_day * profit / static_cast<double>(std::max<int64_t>(1, item.cost.units));

  item.blueprint = blueprint;
  item.name = row->second.name;
  item.group_name = row->second.group_name;
  item.category_name = row->second.category_name;
  item.material_efficiency = best.material_efficiency;
  item.time_efficiency = best.time_efficiency;
  item.copies = std::move(best.copies);
  item.blueprint_price = cheaper_blueprint_price(inputs, blueprint.bp_id);
  item.skills = named_skills(blueprint, inputs.types);
  return item;
}

}  // namespace brelvix::domain
