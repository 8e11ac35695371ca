/*
 * Lays out every qualifying product on every planet type by trying each given level with each
 * given rate, and files the layouts that work under their rate, level and planet type. The two
 * list builders prepare those levels and rates; the catalogue builder itself removes no
 * duplicates, so a repeated value would be planned and stored twice.
 */
#include "domain/pi/chain_catalogue.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace brelvix::domain {
namespace {

constexpr uint32_t TOP_COMMAND_CENTER_LEVEL = 5;

// std::unique drops only neighbouring equals, so the sort has to come first.
template <class T>
void sort_unique(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

std::vector<uint32_t> pi_levels_in_play(std::span<const PiPilot> pilots) {
  std::vector<uint32_t> levels;
  uint32_t highest = pilots.empty() ? TOP_COMMAND_CENTER_LEVEL : 0;
  for (const PiPilot& pilot : pilots) {
    highest = std::max(highest, pilot.command_center_level);
    if (pilot.command_center_level > 0) levels.push_back(pilot.command_center_level);
  }
  // Pushed even when it is 0, so the list is never empty: pilots at 4, 0 and 4 give {4}, pilots
  // all at 0 give {0}.
  levels.push_back(highest);
  sort_unique(levels);
  return levels;
}

std::vector<double> pi_rates_in_play(const PiSettings& settings, const MeasuredYields& measured) {
  std::vector<double> rates = {settings.per_head, settings.per_head_low, settings.per_head_null};
  for (const auto& [name, terms] : settings.system_terms) {
    if (terms.per_head) rates.push_back(*terms.per_head);
  }
  for (const auto& [system, yield] : measured) {
    // Measurements of 1233.8 and 1234.4 both become 1234 and so cost one round of planning.
    if (yield.per_head > 0) rates.push_back(std::round(yield.per_head));
  }
  sort_unique(rates);
  return rates;
}

PiChainCatalogueRun build_pi_chain_catalogue(const TypeIdsByName& type_ids, const SchematicsByOutput& by_output,
                                             const TierMap& tiers, const SchematicTierMap& schematic_tiers,
                                             std::span<const uint32_t> levels, std::span<const double> rates) {
  PiChainCatalogueRun run;
  std::unordered_set<int64_t> priced;
  for (const PlanetResources& planet : PLANET_RESOURCES) {
    auto made = find_self_contained_chains(planet.planet_type, planet_raw_ids(planet, type_ids), by_output);
    for (int64_t product : made) {
      auto tier = tiers.find(product);
      // The made set also holds the planet's raw resources, which this skips along with tier 1 and
      // products without a tier.
      if (tier == tiers.end() || tier->second < 2) continue;
      for (uint32_t level : levels) {
        for (double per_head : rates) {
          ++run.plans_tried;
          auto plan = plan_pi_chain(product, by_output, schematic_tiers, static_cast<int>(level), per_head);
          // A combination without a plan still counts as tried but creates no key, so a lookup in
          // the catalogue can miss.
          if (!plan) continue;
          run.catalogue[{per_head, level, std::string(planet.planet_type)}].push_back({product, std::move(*plan)});
          // The insert succeeds only the first time a product gets a layout, which keeps the list
          // free of repeats across planets, levels and rates.
          if (priced.insert(product).second) run.products.push_back(product);
        }
      }
    }
  }
  return run;
}

}  // namespace brelvix::domain
