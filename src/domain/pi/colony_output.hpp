// What an existing colony is set up to make: the product of its most advanced factories and
// how many units an hour its factories and running extractors carry, or, for a colony that
// only extracts, its most-extracted resource. The daily colony record asks it for every colony.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "domain/pi/pi_recipes.hpp"

namespace brelvix::domain {

// Raw type id to units an hour, summed over a colony's running extractors.
using ExtractionRates = std::map<int64_t, double>;

struct ColonyRate {
  int64_t product_id = 0;
  double units_per_hour = 0;
  friend bool operator==(const ColonyRate&, const ColonyRate&) = default;
};

// `factory_schematics` holds the schematic of each factory pin in pin order, once per factory.
// Nothing for a colony that neither runs a known schematic nor extracts, and for a product
// whose chain leads back into itself.
std::optional<ColonyRate> colony_daily_output(std::span<const int64_t> factory_schematics,
                                              const ExtractionRates& extraction,
                                              const SchematicsById& by_id,
                                              const SchematicsByOutput& by_output,
                                              const TierMap& tiers);

}  // namespace brelvix::domain
