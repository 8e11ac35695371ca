/*
 * Joins a scored system with its planets, rates, home distance and plan membership, all looked up
 * by the score's system id. The system and its rates are required, while an unknown home distance
 * leaves that field empty.
 */
#include "domain/pi/system_row.hpp"

#include "domain/pi/export_tax.hpp"

namespace brelvix::domain {

std::optional<PiSystemRow> build_pi_system_row(const PiSystemScore& score,
                                               const PiSystemsMap& systems,
                                               const PiRatesMap& rates, const HomeJumps& home,
                                               uint32_t customs_level,
                                               const std::unordered_set<int64_t>& plan_systems) {
  auto system = systems.find(score.system_id);
  auto terms = rates.find(score.system_id);
  if (system == systems.end() || terms == rates.end()) return std::nullopt;

  PiSystemRow row;
  // Indexing creates a missing count at 0, so two Gas planets and one Ice give Gas 2 and Ice 1,
  // and absent types get no entry.
  for (const PiPlanetInfo& planet : system->second.planets) ++row.planet_counts[planet.planet_type];
  if (auto jumps = home.find(score.system_id); jumps != home.end()) row.home_jumps = jumps->second;
  row.in_plan = plan_systems.contains(score.system_id);
  row.tax_rate = customs_tax_rate(terms->second.tax, terms->second.security, customs_level);
  row.name = system->second.name;
  row.security = system->second.security;
  row.isk_per_day = score.isk_per_day;
  row.colonies = score.colonies;
  row.head_source = terms->second.head_source;
  row.per_head = terms->second.per_head;
  row.hub_ring = terms->second.hub_ring;
  // A system without a route reads 0 here, the same as a route of zero jumps.
  row.hub_jumps = terms->second.hub_jumps.value_or(0);
  return row;
}

}  // namespace brelvix::domain
