/*
 * Turns traded invention lines into ranked rows of expected daily profit. For each line it prices
 * the inputs, picks an inventor or assumes the required skills, adds up the item value, sets a
 * cautious sale price and takes the best decryptor option. Lines that drop out on the way are
 * tallied by reason in the result, and the surviving rows are sorted at the end.
 */
#include "domain/industry/invention_lines.hpp"

#include <algorithm>
#include <optional>

#include "domain/industry/inventor_choice.hpp"

namespace brelvix::domain {
namespace {

constexpr int64_t T3_META_GROUP = 14;

// Each material priced, or none when one has no price.
std::optional<std::vector<PricedQuantity>> priced(std::span<const MaterialQty> materials, const PriceMap& prices) {
  std::vector<PricedQuantity> lines;
  lines.reserve(materials.size());
  for (const MaterialQty& material : materials) {
    auto price = prices.find(material.material_id);
    // One missing price voids the whole list, since a partial sum would make the line look cheaper
    // than it is.
    if (price == prices.end()) return std::nullopt;
    lines.push_back({material.qty, price->second});
  }
  return lines;
}

std::string name_of(const std::unordered_map<int64_t, std::string>& names, int64_t type_id) {
  auto found = names.find(type_id);
  // An unnamed type shows its id in decimal.
  return found == names.end() ? std::to_string(type_id) : found->second;
}

// Gives 0 when there are no pilots or none has the skill.
int32_t highest_level(std::span<const InventionPilot> pilots, int64_t skill_id) {
  int32_t highest = 0;
  for (const InventionPilot& pilot : pilots) {
    auto level = pilot.skills.find(skill_id);
    if (level != pilot.skills.end()) highest = std::max(highest, level->second);
  }
  return highest;
}

// The invention skills no pilot holds at their level; the name is empty for an unnamed skill.
std::vector<std::string> skills_to_train(const InventionLine& line, const InventionTerms& terms) {
  std::vector<std::string> train;
  for (const SkillRequirement& skill : line.inv_skills) {
    // Each skill is compared with the best level among all pilots, so two pilots who each hold one
    // of two skills leave nothing to train.
    if (highest_level(terms.pilots, skill.skill_id) >= skill.level) continue;
    auto name = terms.type_names.find(skill.skill_id);
    train.push_back((name == terms.type_names.end() ? std::string() : name->second) + " " +
                    std::to_string(skill.level));
  }
  return train;
}

int32_t required_level(const std::vector<const SkillRequirement*>& skills, size_t index) {
  // A skill the line doesn't have counts as level 0, so a line with a single science skill is
  // costed with 0 for the second.
  return index < skills.size() ? static_cast<int32_t>(skills[index]->level) : 0;
}

}  // namespace

std::string_view invention_tier(std::optional<int64_t> meta_group) {
  // A missing meta group never equals the constant, so it gives T2.
  return meta_group == T3_META_GROUP ? "T3" : "T2";
}

InventionScanResult evaluate_invention_lines(std::span<const TradedLine> lines, const InventionTerms& terms) {
  InventionScanResult result;
  result.traded = lines.size();
  for (const TradedLine& traded : lines) {
    const InventionLine& line = *traded.line;
    auto ask = terms.product_prices.find(line.product_id);
    std::vector<MaterialQty> attempt = line.inv_materials;
    // A relic is used up by each attempt, so it joins the priced inputs. The list is a copy, which
    // leaves the shared line unchanged.
    if (line.is_relic) attempt.push_back({line.bp_id, 1});
    std::optional<std::vector<PricedQuantity>> inputs = priced(attempt, terms.input_prices);
    std::optional<std::vector<PricedQuantity>> materials = priced(line.bp_materials, terms.input_prices);
    // A missing price for the product, an attempt input or a building material all count as
    // no_seller.
    if (ask == terms.product_prices.end() || !inputs || !materials) {
      ++result.no_seller;
      continue;
    }

    InventionRow row;
    row.name = name_of(terms.type_names, line.product_id);
    row.tier = line.tier;
    InventionSkillSplit split = split_invention_skills(line.inv_skills, terms.type_names);
    // Skill levels, item value and net price aren't final yet; they must be set below before the
    // decryptor options are compared.
    InventionCostInputs costing{.invention_inputs = std::move(*inputs),
                                .product_materials = std::move(*materials),
                                .base_chance = line.probability,
                                .base_runs = line.runs,
                                .units_per_run = line.product_qty,
                                .estimated_item_value = 0,
                                .invention_cost_index = terms.invention_cost_index,
                                .material_factor = terms.facility.material,
                                .cost_factor = terms.facility.cost,
                                .cost_index = terms.cost_index,
                                .facility_tax = terms.facility_tax};
    if (auto inventor = choose_inventor(terms.pilots, line.inv_skills, split, line.probability)) {
      row.inventor = inventor->pilot->name;
      costing.science_level_1 = inventor->science_level_1;
      costing.science_level_2 = inventor->science_level_2;
      costing.encryption_level = inventor->encryption_level;
    } else {
      // Counted here even if the line later earns a row, so no_skill and the rows can overlap.
      ++result.no_skill;
      row.train = skills_to_train(line, terms);
      // Costed as if the skills were trained just far enough.
      costing.science_level_1 = required_level(split.science, 0);
      costing.science_level_2 = required_level(split.science, 1);
      costing.encryption_level = required_level(split.encryption, 0);
    }
    // Uses the quantities before ME and the adjusted prices: 100 units at 5 and 10 at 20 give 700.
    // A material without an adjusted price adds nothing, but the line stays.
    for (const MaterialQty& material : line.bp_materials) {
      auto adjusted = terms.adjusted_prices.find(material.material_id);
      if (adjusted != terms.adjusted_prices.end()) {
        costing.estimated_item_value += static_cast<double>(material.qty) * adjusted->second;
      }
    }
    // An ask above the mean price isn't relied on: ask 120 with mean 100 sells at 100. Without a
    // positive mean the ask stands.
    row.sell_price = traded.market.mean_price > 0 ? std::min(ask->second, traded.market.mean_price) : ask->second;
    costing.net_price = (1 - terms.sales_fee) * row.sell_price;

    std::optional<InventionOption> best = best_decryptor_option(costing, terms.decryptor_prices);
    if (!best) continue;
    if (best->profit > 0) {
      row.daily_volume = traded.market.daily_volume;
      // Only the player's share of the daily volume counts: 50,000 ISK a unit, 200 units a day and
      // a share of 0.1 give 1,000,000 a day.
      row.isk_per_day = best->profit_per_unit * traded.market.daily_volume * terms.share;
      row.option = std::move(*best);
      result.rows.push_back(std::move(row));
    } else if (row.train.empty()) {
      // A line with skills to train was already counted under no_skill, so it isn't counted again
      // as unprofitable.
      ++result.unprofitable;
    }
  }
  // Stable, so rows with equal daily profit keep the order of the traded lines.
  std::ranges::stable_sort(result.rows,
                           [](const InventionRow& a, const InventionRow& b) { return a.isk_per_day > b.isk_per_day; });
  return result;
}

}  // namespace brelvix::domain
