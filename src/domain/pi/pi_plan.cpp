/*
 * Planning runs as a chain of steps that each read what earlier ones stored in the shared scan
 * result. The chosen systems and their planets are listed first, then existing colonies are named,
 * chains priced, planets allotted to pilots and templates written for the allotments. Later steps
 * refer to systems, planets and pilots by index into the result's lists, so those lists must keep
 * their order once filled. The public helpers choose the systems and turn pilots into the lists
 * that the allotment works on.
 */
#include "domain/pi/pi_plan.hpp"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "domain/pi/colony_template.hpp"
#include "domain/pi/plan_economics.hpp"
#include "domain/pi/planet_names.hpp"
#include "domain/pi/pi_ranking.hpp"

namespace brelvix::domain {
namespace {

// Lower-cased system name to its id; of two systems with one name the lower id.
std::unordered_map<std::string, int64_t> systems_by_lower_name(const PiSystemsMap& systems) {
  std::unordered_map<std::string, int64_t> index;
  // try_emplace leaves an existing entry alone, so the id order of this loop decides which system
  // owns a shared name.
  for (int64_t id : pi_system_ids_in_order(systems)) index.try_emplace(base::utf8_lower(systems.at(id).name), id);
  return index;
}

// Appends to plan_terms and plan_systems in step, so one index serves both, and each planet stores
// it as plan_system. An id missing from the systems or the rates makes `at` throw.
void list_plan_systems(const PiPlanInputs& inputs, std::span<const int64_t> plan_system_ids,
                       PiScanResult& result) {
  for (int64_t id : plan_system_ids) {
    const PiSystemInfo& system = inputs.systems.at(id);
    const PiSystemRates& rates = inputs.rates.at(id);
    // A system without a route stays in the plan; the result only gains a note.
    if (!rates.hub_jumps) {
      result.notes.push_back(
          fmt::format("No route from {} to {}: hauling isn't priced.", system.name, inputs.hub_name));
    }
    const size_t index = result.plan_terms.size();
    result.plan_terms.push_back(rates);
    result.plan_systems.push_back({system.name, system.security});
    for (const PiPlanetInfo& planet : system.planets) {
      PiPlanPlanet& planned = result.planets.emplace_back();
      planned.display_name = roman_numeral(system.name, planet.celestial_index);
      planned.planet_type = planet.planet_type;
      planned.planet_id = planet.planet_id;
      planned.plan_system = index;
      // A tax set for the planet itself wins over the system's rate, even when the two are equal.
      auto own_tax = inputs.settings.planet_tax.find(planet.planet_id);
      planned.tax_override = own_tax != inputs.settings.planet_tax.end();
      planned.tax = planned.tax_override ? own_tax->second : rates.tax;
    }
  }
}

// The lookup holds pointers to the names inside result.planets, so that list must not change while
// it is in use. A colony on a planet outside the plan gets an empty name.
void name_colonies(PiScanResult& result) {
  std::unordered_map<int64_t, const std::string*> names;
  for (const PiPlanPlanet& planet : result.planets) names.try_emplace(planet.planet_id, &planet.display_name);
  for (PiPilot& pilot : result.pilots) {
    for (PiColony& colony : pilot.colonies) {
      auto name = names.find(colony.planet_id);
      colony.plan_name = name == names.end() ? std::string() : *name->second;
    }
  }
}

void price_plan_chains(const PiPlanInputs& inputs, const PiPlanContext& plan, uint8_t customs,
                       PiScanResult& result) {
  for (const PiPlanPlanet& planet : result.planets) {
    PiTypeChainKey key{planet.plan_system, planet.planet_type};
    // Planets of one type in one system share a single result, priced at the system's tax. Three
    // planets of the same type there cost one calculation.
    if (result.type_chains.contains(key)) continue;
    const PiSystemRates& terms = result.plan_terms[planet.plan_system];
    result.type_chains[key] = pi_planet_economics(inputs.chains, terms, terms.tax, result.max_cc_level,
                                                  planet.planet_type, customs, inputs.courier);
  }
  result.planet_chains = collect_planet_economics(plan, result.max_cc_level, customs);
}

// Two kinds of index meet here. Limits and values have one row per planning pilot, while entries
// has one per pilot, so a row must go through `planners` to reach its entry. If pilots 0 and 2
// plan, row 1 stands for pilot 2.
void allocate_colonies(const PiPlanContext& plan, PiScanResult& result) {
  const std::vector<PiPilotEntry> entries = pi_pilot_entries(result.pilots);
  const std::vector<size_t> planners = pi_planner_pilot_indices(result.pilots);
  const std::vector<uint64_t> limits = pi_pilot_planet_limits(result.pilots, planners);
  std::vector<std::vector<double>> values;
  for (size_t pilot : planners) values.push_back(best_planet_values(plan, entries[pilot]));
  for (auto [planner, planet] : allocate_pi_pilots(limits, values)) {
    // A pairing for which no product is picked leaves no allocation.
    if (auto pick = pick_planet_product(plan, entries, planners, planner, planet)) {
      result.allocations.push_back({pick->pilot, pick->planet, std::move(pick->row)});
    }
  }
}

// The first four structures are required, and lacking one of them gives nothing. The high-tech
// plant may be absent and is passed on as an empty optional.
std::optional<PiStructureTypes> structures_of(const TypeIdsByName& type_ids, std::string_view planet_type) {
  auto launchpad = pi_structure_type_id(type_ids, planet_type, "Launchpad");
  auto extractor = pi_structure_type_id(type_ids, planet_type, "Extractor Control Unit");
  auto basic = pi_structure_type_id(type_ids, planet_type, "Basic Industry Facility");
  auto advanced = pi_structure_type_id(type_ids, planet_type, "Advanced Industry Facility");
  if (!launchpad || !extractor || !basic || !advanced) return std::nullopt;
  return PiStructureTypes{*launchpad, *extractor, *basic, *advanced,
                          pi_structure_type_id(type_ids, planet_type, "High-Tech Production Plant")};
}

// One template per distinct name; a planet type whose structures the universe lacks gets none.
void make_templates(const PiPlanInputs& inputs, PiScanResult& result) {
  // Holds pointers into result.recipes, so the recipes must stay in place until the templates are
  // written.
  SchematicsById schematics;
  for (const auto& [id, schematic] : result.recipes) schematics[id] = &schematic;
  for (const PiAllocation& allocation : result.allocations) {
    const PiPlanPlanet& planet = result.planets[allocation.planet];
    const uint32_t level = result.pilots[allocation.pilot].command_center_level;
    std::string name = pi_template_name(planet.display_name, planet.planet_type, allocation.row.label, level);
    // Allocations that agree on system, planet type, label and level share a name, and the first
    // one supplies the template for all of them.
    if (result.templates.contains(name)) continue;
    auto structures = structures_of(inputs.type_ids, planet.planet_type);
    auto planet_type = planet_type_id(planet.planet_type);
    if (!structures || !planet_type) continue;
    std::string comment = pi_template_comment(name, level, pi_template_heads(allocation.row.plan));
    result.templates.emplace(std::move(name),
                             build_pi_template_json(comment, *planet_type, level, *structures, allocation.row.plan,
                                                    schematics, result.schematic_tiers));
  }
}

}  // namespace

// Pilots with command center level 0 take no part in planning. The values returned are positions
// in the full pilot list, in rising order.
std::vector<size_t> pi_planner_pilot_indices(std::span<const PiPilot> pilots) {
  std::vector<size_t> indices;
  for (size_t i = 0; i < pilots.size(); ++i) {
    if (pilots[i].command_center_level > 0) indices.push_back(i);
  }
  return indices;
}

std::vector<uint64_t> pi_pilot_planet_limits(std::span<const PiPilot> pilots, std::span<const size_t> indices) {
  std::vector<uint64_t> limits;
  for (size_t index : indices) limits.push_back(pilots[index].planet_limit);
  return limits;
}

std::optional<int64_t> pi_structure_type_id(const TypeIdsByName& type_ids, std::string_view planet_type,
                                            std::string_view structure) {
  // Structures are found by their full type name, the planet type followed by a space and the
  // structure, so the spelling must match the key exactly.
  auto found = type_ids.find(fmt::format("{} {}", planet_type, structure));
  if (found == type_ids.end()) return std::nullopt;
  return found->second;
}

// Keeps pilots of level 0 as well, so that an entry has the same index as its pilot.
std::vector<PiPilotEntry> pi_pilot_entries(std::span<const PiPilot> pilots) {
  std::vector<PiPilotEntry> entries;
  for (const PiPilot& pilot : pilots) {
    entries.push_back({pilot.command_center_level, pilot.planet_limit, pilot.customs_level});
  }
  return entries;
}

// The best level among pilots who can plan; one with command center level 0 does not raise it. It
// is 0 when nobody can plan.
uint8_t pi_best_customs_level(std::span<const PiPilot> pilots) {
  uint8_t best = 0;
  for (const PiPilot& pilot : pilots) {
    if (pilot.command_center_level > 0) best = std::max(best, pilot.customs_level);
  }
  return best;
}

// With no names given, the first ranked system is the whole plan, or the plan is empty if nothing
// is ranked. Given names keep their order and match whatever their case; a repeated one is dropped
// and an unknown one adds a note.
std::vector<int64_t> pi_plan_system_ids(std::span<const std::string> names, const PiSystemsMap& systems,
                                        std::span<const PiSystemScore> ranked, std::vector<std::string>& notes) {
  std::vector<int64_t> plan;
  if (names.empty()) {
    if (!ranked.empty()) plan.push_back(ranked.front().system_id);
    return plan;
  }
  const auto index = systems_by_lower_name(systems);
  for (const std::string& name : names) {
    auto found = index.find(base::utf8_lower(name));
    if (found == index.end()) {
      notes.push_back(fmt::format("No k-space system with planets called {}.", name));
    } else if (std::find(plan.begin(), plan.end(), found->second) == plan.end()) {
      plan.push_back(found->second);
    }
  }
  return plan;
}

// Expects the pilots, recipes, schematic tiers and highest command center level to be in the
// result already, and appends to its lists without clearing them.
void plan_pi_colonies(const PiPlanInputs& inputs, std::span<const int64_t> plan_system_ids, PiScanResult& result) {
  list_plan_systems(inputs, plan_system_ids, result);
  name_colonies(result);
  // Built only after the systems are listed, because pricing and allotment read the terms and
  // planets through it.
  const PiPlanContext plan{inputs.chains, result.plan_terms, result.planets, inputs.courier};
  price_plan_chains(inputs, plan, pi_best_customs_level(result.pilots), result);
  allocate_colonies(plan, result);
  make_templates(inputs, result);
  for (const PiPlanSystem& system : result.plan_systems) {
    // The separator goes in only before a later name, so two systems read "A + B" and a single one
    // stands alone.
    if (!result.plan_label.empty()) result.plan_label += " + ";
    result.plan_label += system.name;
  }
}

}  // namespace brelvix::domain
