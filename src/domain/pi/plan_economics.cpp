/*
 * Prices the chains of planned planets through one helper, which joins each planet's own tax with
 * the rates of its plan system. The other functions reduce that helper's list to a best value per
 * planet, a map by planet id or a single chain to run. Values and picks refer to planets by their
 * position in plan.planets, so that order must stay the same between calls.
 */
#include "domain/pi/plan_economics.hpp"

namespace brelvix::domain {

std::vector<ChainRow> plan_planet_chains(const PiPlanContext& plan, const PiPlanPlanet& planet,
                                         uint32_t command_center_level, uint32_t customs_level) {
  if (planet.plan_system >= plan.plan_terms.size()) return {};
  return pi_planet_economics(plan.chains, plan.plan_terms[planet.plan_system], planet.tax,
                             command_center_level, planet.planet_type, customs_level,
                             plan.courier);
}

std::vector<double> best_planet_values(const PiPlanContext& plan, const PiPilotEntry& pilot) {
  std::vector<double> values;
  values.reserve(plan.planets.size());
  for (const PiPlanPlanet& planet : plan.planets) {
    auto rows = plan_planet_chains(plan, planet, pilot.command_center_level, pilot.customs_level);
    // Rows come best first and hold only chains with a positive net, so the front row is the
    // maximum and 0 means that no chain pays.
    values.push_back(rows.empty() ? 0 : chain_net_value(rows.front()));
  }
  return values;
}

std::map<int64_t, std::vector<ChainRow>> collect_planet_economics(const PiPlanContext& plan,
                                                                  uint32_t command_center_level,
                                                                  uint32_t customs_level) {
  std::map<int64_t, std::vector<ChainRow>> chains;
  for (const PiPlanPlanet& planet : plan.planets) {
    chains[planet.planet_id] =
        plan_planet_chains(plan, planet, command_center_level, customs_level);
  }
  return chains;
}

std::optional<PiPlanPick> pick_planet_product(const PiPlanContext& plan,
                                              std::span<const PiPilotEntry> pilots,
                                              std::span<const size_t> planners, size_t planner,
                                              size_t planet) {
  // The order of the tests matters: planners[planner] is read only once planner is known to be in
  // range. With planners {2, 0}, planner 1 means pilots[0].
  if (planner >= planners.size() || planners[planner] >= pilots.size() ||
      planet >= plan.planets.size()) {
    return std::nullopt;
  }
  const PiPilotEntry& pilot = pilots[planners[planner]];
  auto rows = plan_planet_chains(plan, plan.planets[planet], pilot.command_center_level,
                                 pilot.customs_level);
  if (rows.empty()) return std::nullopt;
  // The pick carries the index into pilots, not the position in planners.
  return PiPlanPick{planners[planner], planet, std::move(rows.front())};
}

}  // namespace brelvix::domain
