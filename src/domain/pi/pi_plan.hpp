// The PI scan's plan: the systems the player plans in with their planets and customs terms,
// each planet's chains, the colonies the pilots' planet slots go to, and the in-game colony
// template of each planned colony.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/industry/industry_settings.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"
#include "domain/pi/pilot_allocation.hpp"
#include "domain/pi/system_row.hpp"

namespace brelvix::domain {

// The pilots that can plant a colony (Command Center Upgrades above 0), ascending.
std::vector<size_t> pi_planner_pilot_indices(std::span<const PiPilot> pilots);

// The planet limit of each indexed pilot, in index order.
std::vector<uint64_t> pi_pilot_planet_limits(std::span<const PiPilot> pilots, std::span<const size_t> indices);

// The type named "{planet type} {structure}" ("Barren Launchpad"); none when there is none.
std::optional<int64_t> pi_structure_type_id(const TypeIdsByName& type_ids, std::string_view planet_type,
                                            std::string_view structure);

// The pilots' levels as scoring reads them, in pilot order.
std::vector<PiPilotEntry> pi_pilot_entries(std::span<const PiPilot> pilots);

// The best Customs Code Expertise among the pilots that can plant; 0 for none.
uint8_t pi_best_customs_level(std::span<const PiPilot> pilots);

// The plan's systems: the named ones in the settings' order, each once (the name's letter case
// ignored), with a note for a name that matches none; without names, the best ranked system.
std::vector<int64_t> pi_plan_system_ids(std::span<const std::string> names, const PiSystemsMap& systems,
                                        std::span<const PiSystemScore> ranked, std::vector<std::string>& notes);

// What planning reads besides the result it fills.
struct PiPlanInputs {
  const PiSettings& settings;
  const PiSystemsMap& systems;  // holds every plan system
  const PiRatesMap& rates;      // holds every plan system
  const PricedChainMap& chains;
  const IndustrySettings& courier;
  const TypeIdsByName& type_ids;
  std::string_view hub_name;
};

// Fills the result's plan from its pilots, recipes, schematic tiers and `max_cc_level`: the
// plan systems and their terms, the planets, each colony's plan name, the chains by planet
// type and by planet, the allocations, the templates and the plan label. A plan system without
// a route to the hub gets a note.
void plan_pi_colonies(const PiPlanInputs& inputs, std::span<const int64_t> plan_system_ids, PiScanResult& result);

}  // namespace brelvix::domain
