/*
 * One leading schematic decides the answer: its factories give a capacity in units an hour, and
 * the raw needs of one unit of its product show how many units each extracted input supports. The
 * lowest of these figures is the rate. A colony without a known schematic takes the other path and
 * reports the raw type it extracts fastest.
 */
#include "domain/pi/colony_output.hpp"

#include <algorithm>
#include <cmath>

#include "domain/pi/chain_model.hpp"

namespace brelvix::domain {
namespace {

uint8_t tier_of(const TierMap& tiers, int64_t type_id) {
  auto it = tiers.find(type_id);
  return it == tiers.end() ? 0 : it->second;
}

// The schematic whose product has the highest tier; of equal tiers the later factory's.
const PiSchematic* leading_schematic(std::span<const int64_t> factory_schematics,
                                     const SchematicsById& by_id, const TierMap& tiers) {
  const PiSchematic* leading = nullptr;
  for (int64_t id : factory_schematics) {
    auto it = by_id.find(id);
    if (it == by_id.end()) continue;
    if (!leading || tier_of(tiers, it->second->output_id) >= tier_of(tiers, leading->output_id)) {
      leading = it->second;
    }
  }
  return leading;
}

std::optional<ColonyRate> most_extracted(const ExtractionRates& extraction) {
  std::optional<ColonyRate> most;
  for (const auto& [type_id, rate] : extraction) {
    // The strict comparison keeps the first of equal rates, which is the lowest type id because
    // the map runs in key order.
    if (rate > 0 && (!most || rate > most->units_per_hour)) most = ColonyRate{type_id, rate};
  }
  return most;
}

}  // namespace

std::optional<ColonyRate> colony_daily_output(std::span<const int64_t> factory_schematics,
                                              const ExtractionRates& extraction,
                                              const SchematicsById& by_id,
                                              const SchematicsByOutput& by_output,
                                              const TierMap& tiers) {
  const PiSchematic* schematic = leading_schematic(factory_schematics, by_id, tiers);
  if (!schematic) return most_extracted(extraction);

  auto factories = std::count(factory_schematics.begin(), factory_schematics.end(), schematic->id);
  // Three factories making 20 units per 3600-second cycle give 60 units an hour. Only factories
  // running the leading schematic itself count.
  double capacity = static_cast<double>(schematic->output_qty) * static_cast<double>(factories) *
                    3600 / schematic->cycle;

  ChainRequirements needs;
  if (!chain_input_requirements(schematic->output_id, 1.0, by_output, needs)) return std::nullopt;

  // The extractors carry the chain only as far as its scarcest extracted input; inputs the
  // colony does not extract are brought in and set no limit.
  bool extracts_an_input = false;
  std::optional<double> units = std::isnan(capacity) ? std::nullopt : std::optional(capacity);
  for (const auto& [type_id, need] : needs.raw) {
    auto rate = extraction.find(type_id);
    if (rate == extraction.end() || !(rate->second > 0)) continue;
    extracts_an_input = true;
    // Needs are per single unit of product: 6000 an hour extracted against a need of 150 supports
    // 40 units.
    double supported = rate->second / need;
    if (!std::isnan(supported)) units = std::min(units.value_or(supported), supported);
  }
  // With no needed input coming from a running extractor the rate is 0, whatever the factories
  // could make.
  if (!extracts_an_input) return ColonyRate{schematic->output_id, 0};
  return ColonyRate{schematic->output_id, units.value_or(0)};
}

}  // namespace brelvix::domain
