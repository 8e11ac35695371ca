// The chains of the player's planned planets: each plan planet priced with its own owner's
// tax, the best a pilot earns on each, and the chain a pilot is to run on a planet the plan
// gave it. The PI scan plans the player's colonies with these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/industry/industry_settings.hpp"
#include "domain/pi/pilot_allocation.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::domain {

// One planet of a plan system.
struct PiPlanPlanet {
  std::string display_name;  // "Amarr VIII"
  std::string planet_type;
  int64_t planet_id = 0;
  size_t plan_system = 0;  // index into the plan's systems and their terms
  double tax = 0;          // the customs office owner's tax for this planet
  bool tax_override = false;
};

struct PiPlanContext {
  const PricedChainMap& chains;
  std::span<const PiSystemRates> plan_terms;  // one per plan system
  std::span<const PiPlanPlanet> planets;
  const IndustrySettings& courier;
};

// The planet's chains at its own owner's tax for those levels, best first; none when the
// planet's system is not in the plan's terms.
std::vector<ChainRow> plan_planet_chains(const PiPlanContext& plan, const PiPlanPlanet& planet,
                                         uint32_t command_center_level, uint32_t customs_level);

// For each plan planet, the net value of the best chain the pilot can run there; 0 for none.
std::vector<double> best_planet_values(const PiPlanContext& plan, const PiPilotEntry& pilot);

// Planet id to the planet's chains; a later planet with the same id replaces an earlier one.
std::map<int64_t, std::vector<ChainRow>> collect_planet_economics(const PiPlanContext& plan,
                                                                  uint32_t command_center_level,
                                                                  uint32_t customs_level);

struct PiPlanPick {
  size_t pilot = 0;   // index into the pilots
  size_t planet = 0;  // index into the plan planets
  ChainRow row;
};

// The best chain of the planet for the pilot that `planners[planner]` names; none when the
// planet has no chain for it.
std::optional<PiPlanPick> pick_planet_product(const PiPlanContext& plan,
                                              std::span<const PiPilotEntry> pilots,
                                              std::span<const size_t> planners, size_t planner,
                                              size_t planet);

}  // namespace brelvix::domain
