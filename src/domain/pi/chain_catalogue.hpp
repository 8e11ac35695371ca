// The PI scan's chain catalogue: every self-contained chain of tier 2 and above that each planet
// type can carry, laid out at every command center level and extraction rate in play. Levels
// and rates are cut to the distinct ones first, and measured rates rounded to whole units, so
// that nearly equal measurements share one layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "domain/pi/chain_model.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

// The highest level among the pilots (5 without pilots) and every level above 0, ascending.
std::vector<uint32_t> pi_levels_in_play(std::span<const PiPilot> pilots);

// The settings' three figures, every system override's and every measured system's rounded to
// whole units (those above 0), ascending, each once.
std::vector<double> pi_rates_in_play(const PiSettings& settings, const MeasuredYields& measured);

// Key (rate, level, planet type) to the layouts planned for it.
using PiChainCatalogue = std::map<PiChainKey, std::vector<PiChainLayout>, PiChainKeyLess>;

struct PiChainCatalogueRun {
  PiChainCatalogue catalogue;
  std::vector<int64_t> products;  // every product of a layout, each once
  size_t plans_tried = 0;         // calls of plan_pi_chain
};

PiChainCatalogueRun build_pi_chain_catalogue(const TypeIdsByName& type_ids, const SchematicsByOutput& by_output,
                                             const TierMap& tiers, const SchematicTierMap& schematic_tiers,
                                             std::span<const uint32_t> levels, std::span<const double> rates);

}  // namespace brelvix::domain
