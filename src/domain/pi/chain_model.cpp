#include "domain/pi/chain_model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brelvix::domain {
namespace {

constexpr int BISECTION_STEPS = 60;
constexpr uint32_t MOST_HEADS = 10;
// Keeps a need that is whole up to rounding noise (7.0000000001 heads) from costing one more.
constexpr double ROUNDING_SLACK = 0.000000001;

struct Cost {
  double power;
  double cpu;
};

constexpr Cost LAUNCHPAD{700, 3600};
constexpr Cost EXTRACTOR_UNIT{2600, 400};
constexpr Cost EXTRACTOR_HEAD{550, 110};
constexpr Cost LINK{55, 75};

Cost factory_cost(const SchematicTierMap& tiers, int64_t schematic) {
  auto it = tiers.find(schematic);
  if (it == tiers.end() || it->second == 1) return {800, 200};
  if (it->second == 4) return {400, 1100};
  return {700, 500};
}

bool add_requirements(int64_t type_id, double rate, const SchematicsByOutput& by_output,
                      ChainRequirements& requirements, std::vector<int64_t>& path) {
  auto found = by_output.find(type_id);
  if (found == by_output.end()) {
    requirements.raw[type_id] += rate;
    return true;
  }
  // Recipes from downloaded data may need their own product further down; that never ends.
  if (std::find(path.begin(), path.end(), type_id) != path.end()) return false;
  const PiSchematic& schematic = *found->second;
  double factories = rate / (static_cast<double>(schematic.output_qty) * 3600 / schematic.cycle);
  requirements.factories[schematic.id] += factories;
  path.push_back(type_id);
  for (const PiInput& input : schematic.inputs) {
    double input_rate = static_cast<double>(input.qty) * factories * 3600 / schematic.cycle;
    if (!add_requirements(input.type_id, input_rate, by_output, requirements, path)) return false;
  }
  path.pop_back();
  return true;
}

// A fractional need rounded up to whole structures, at least 1. NaN stays NaN so that the
// limit tests below reject it.
double whole_count(double need) {
  double count = std::ceil(need - ROUNDING_SLACK);
  return std::isnan(count) ? count : std::max(count, 1.0);
}

// A count too large for the type (or NaN) never fits a command center anyway; it is held at
// the largest value instead of being converted out of range.
uint32_t saturating_count(double count) {
  constexpr auto most = std::numeric_limits<uint32_t>::max();
  return count < static_cast<double>(most) ? static_cast<uint32_t>(count) : most;
}

// The layout at one rate, or nothing when an extractor would need more than its heads.
std::optional<ChainPlan> layout_at(double rate, const ChainRequirements& requirements,
                                   const SchematicTierMap& tiers, double per_head,
                                   const CommandCenterLevel& center) {
  ChainPlan plan;
  plan.rate = rate;
  plan.power_cap = center.power_mw;
  plan.cpu_cap = center.cpu_tf;
  plan.power_used = LAUNCHPAD.power;
  plan.cpu_used = LAUNCHPAD.cpu;
  double links = 0;
  for (const auto& [type_id, need] : requirements.raw) {
    double heads = whole_count(need * rate / per_head);
    if (!(heads <= MOST_HEADS)) return std::nullopt;
    plan.extractors.emplace_back(type_id, static_cast<uint32_t>(heads));
    plan.power_used += EXTRACTOR_UNIT.power + EXTRACTOR_HEAD.power * heads;
    plan.cpu_used += EXTRACTOR_UNIT.cpu + EXTRACTOR_HEAD.cpu * heads;
    links += 1;
  }
  for (const auto& [schematic, count] : requirements.factories) {
    double factories = whole_count(count * rate);
    Cost cost = factory_cost(tiers, schematic);
    plan.factories.emplace_back(schematic, saturating_count(factories));
    plan.power_used += cost.power * factories;
    plan.cpu_used += cost.cpu * factories;
    links += factories;
  }
  plan.power_used += LINK.power * links;
  plan.cpu_used += LINK.cpu * links;
  return plan;
}

bool fits(const ChainPlan& plan) {
  return plan.power_used <= plan.power_cap && plan.cpu_used <= plan.cpu_cap;
}

// Spends what the caps leave on extra heads, always on the extractor with the fewest (the
// first among equals). Heads need no links; they add margin, not rate.
void top_up_heads(ChainPlan& plan) {
  while (true) {
    auto fewest =
        std::min_element(plan.extractors.begin(), plan.extractors.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (fewest->second >= MOST_HEADS || plan.power_used + EXTRACTOR_HEAD.power > plan.power_cap ||
        plan.cpu_used + EXTRACTOR_HEAD.cpu > plan.cpu_cap) {
      return;
    }
    ++fewest->second;
    plan.power_used += EXTRACTOR_HEAD.power;
    plan.cpu_used += EXTRACTOR_HEAD.cpu;
  }
}

}  // namespace

std::unordered_set<int64_t> find_self_contained_chains(std::string_view planet_type,
                                                       const std::vector<int64_t>& raw_ids,
                                                       const SchematicsByOutput& by_output) {
  std::unordered_set<int64_t> made(raw_ids.begin(), raw_ids.end());
  bool added = true;
  while (added) {
    added = false;
    for (const auto& [product, schematic] : by_output) {
      if (made.contains(product)) continue;
      const auto& pins = schematic->pins;
      if (std::find(pins.begin(), pins.end(), planet_type) == pins.end()) continue;
      bool inputs_made =
          std::all_of(schematic->inputs.begin(), schematic->inputs.end(),
                      [&](const PiInput& input) { return made.contains(input.type_id); });
      if (inputs_made) {
        made.insert(product);
        added = true;
      }
    }
  }
  return made;
}

bool chain_input_requirements(int64_t type_id, double rate, const SchematicsByOutput& by_output,
                              ChainRequirements& requirements) {
  std::vector<int64_t> path;
  return add_requirements(type_id, rate, by_output, requirements, path);
}

SchematicTierMap schematic_tiers(const PiRecipes& recipes, const TierMap& tiers) {
  SchematicTierMap result;
  for (const PiSchematic& schematic : recipes) {
    auto it = tiers.find(schematic.output_id);
    result[schematic.id] = it == tiers.end() ? 1 : it->second;
  }
  return result;
}

std::optional<ChainPlan> plan_pi_chain(int64_t product, const SchematicsByOutput& by_output,
                                       const SchematicTierMap& tiers, int level, double per_head) {
  if (!(per_head > 0)) return std::nullopt;
  ChainRequirements per_unit;
  if (!chain_input_requirements(product, 1.0, by_output, per_unit) || per_unit.raw.empty()) {
    return std::nullopt;
  }
  const CommandCenterLevel& center = COMMAND_CENTER_LEVELS[std::clamp(
      level, 0, static_cast<int>(COMMAND_CENTER_LEVELS.size()) - 1)];

  // No rate can be higher than the one that gives some extractor all its heads.
  double hi = std::numeric_limits<double>::max();
  for (const auto& [type_id, need] : per_unit.raw) {
    double limit = MOST_HEADS * per_head / need;
    if (!std::isnan(limit)) hi = std::min(hi, limit);
  }
  double lo = 0;
  std::optional<ChainPlan> best;
  for (int step = 0; step < BISECTION_STEPS; ++step) {
    double rate = (lo + hi) * 0.5;
    auto layout = layout_at(rate, per_unit, tiers, per_head, center);
    if (layout && fits(*layout)) {
      best = std::move(layout);
      lo = rate;
    } else {
      hi = rate;
    }
  }
  if (!best) return std::nullopt;
  top_up_heads(*best);
  if (!(best->rate > 0)) return std::nullopt;
  return best;
}

}  // namespace brelvix::domain
