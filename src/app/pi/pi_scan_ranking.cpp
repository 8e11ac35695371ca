/*
 * Scores known-space systems for planetary colonies and plans from the outcome, in one pass
 * through rank_and_plan_pi_scan. The planets read from the universe become a map by system id,
 * from which the candidates, rates and table rows are built. Two rankings run over those
 * candidates: one under the player's security floor and jump limit, and one of the systems named
 * in the settings, under neither. The table merges both, while planning is handed the first. The
 * output collects in the PiScanResult inside the scan that was passed in, which is moved out at
 * the end.
 */
#include "app/pi/pi_scan_ranking.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include <SQLiteCpp/Statement.h>

#include "app/industry/industry_scan_thread.hpp"
#include "app/pi/pi_prices.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "app/readmodel/sql_reading.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "app/readmodel/universe_reader.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "domain/pi/pi_plan.hpp"
#include "domain/pi/pi_ranking.hpp"
#include "domain/pi/planet_names.hpp"

namespace brelvix::app {
namespace {

using namespace domain;

// Passed as the walk's jump limit; a system the walk gives no depth for ends up without
// jumps_from_home.
constexpr int32_t HOME_JUMPS_LIMIT = 200;
// Known space: wormhole systems have ids from here up.
constexpr int64_t FIRST_WORMHOLE_SYSTEM = 31000000;

// Known-space systems with their planets of the eight types, in celestial order; none when
// the tables can't be read.
PiSystemsMap read_pi_systems(SQLite::Database& universe) {
  PiSystemsMap systems;
  try {
    SQLite::Statement query(universe,
                            "SELECT s.id, s.name, s.security, p.id, p.type_id, p.celestial_index "
                            "FROM planets p JOIN systems s ON s.id = p.system_id "
                            "WHERE s.id < ?1 ORDER BY s.id, p.celestial_index");
    query.bind(1, FIRST_WORMHOLE_SYSTEM);
    for_each_row(query, [&](SQLite::Statement& row) {
      auto system = column_integer(row, 0);
      auto name = column_text(row, 1);
      auto security = column_number(row, 2);
      auto planet = column_integer(row, 3);
      auto type = column_integer(row, 4);
      auto index = column_integer(row, 5);
      if (!system || !name || !security || !planet || !type || !index) return;
      auto type_name = planet_type_name(*type);
      if (!type_name) return;
      // The entry is made only after a row has passed the checks above, so a system without a
      // usable planet never enters the map. The query's order makes the pushes below follow
      // celestial_index.
      auto [entry, created] = systems.try_emplace(*system);
      if (created) entry->second = {std::move(*name), *security, {}};
      entry->second.planets.push_back({std::string(*type_name), *planet, *index});
    });
  } catch (const std::exception&) {
  }
  return systems;
}

HomeJumps home_jumps_from(std::optional<int64_t> home) {
  HomeJumps jumps;
  if (!home) return jumps;
  const int64_t start = *home;
  auto walks = systems_within_jumps(std::span(&start, 1), HOME_JUMPS_LIMIT);
  if (auto walk = walks.find(start); walk != walks.end()) {
    for (auto [system, depth] : walk->second) {
      // A negative depth has to be dropped before the cast: -1 would turn into 4294967295 jumps.
      if (depth >= 0) jumps[system] = static_cast<uint32_t>(depth);
    }
  }
  return jumps;
}

// In system id order, so equal scores keep one order from scan to scan.
std::vector<PiCandidate> candidates_of(const PiSystemsMap& systems, const HomeJumps& home) {
  std::vector<PiCandidate> candidates;
  for (int64_t id : pi_system_ids_in_order(systems)) {
    const PiSystemInfo& system = systems.at(id);
    PiCandidate& candidate = candidates.emplace_back();
    for (const PiPlanetInfo& planet : system.planets) candidate.planet_types.push_back(planet.planet_type);
    if (auto jumps = home.find(id); jumps != home.end()) candidate.jumps_from_home = jumps->second;
    candidate.system_id = id;
    candidate.security = system.security;
  }
  return candidates;
}

// Keeps the order of the input, so the chosen candidates stay in system id order too.
std::vector<PiCandidate> candidates_among(std::span<const PiCandidate> candidates,
                                          const std::unordered_set<int64_t>& ids) {
  std::vector<PiCandidate> chosen;
  for (const PiCandidate& candidate : candidates) {
    if (ids.contains(candidate.system_id)) chosen.push_back(candidate);
  }
  return chosen;
}

}  // namespace

std::expected<PiScanResult, std::string> rank_and_plan_pi_scan(PiPricedScan scan, SQLite::Database& universe) {
  report_pi_scan_progress("Ranking systems…");
  PiScanResult& result = scan.result;
  const std::vector<PiPilotEntry> pilots = pi_pilot_entries(result.pilots);
  const uint8_t customs = pi_best_customs_level(result.pilots);

  const std::optional<int64_t> home = industry_home_system();
  const HomeJumps home_jumps = home_jumps_from(home);
  // Read once: the hub can only differ if the player changes it while the scan runs.
  const TradeHub& hub = market_hub_from_db(core::app_db_path());
  const HubRings rings = pi_hub_rings(hub.system_id);

  const PiSystemsMap systems = read_pi_systems(universe);
  // Unreadable tables and tables without a matching planet can both leave the map empty, so both
  // end here.
  if (systems.empty()) return std::unexpected(std::string(PI_PLANETS_NOT_LOADED));
  PiRatesMap rates;
  for (const auto& [id, system] : systems) {
    rates[id] = pi_system_rates(scan.settings, rings, scan.measured, id, system.name, system.security);
  }

  const std::vector<PiCandidate> candidates = candidates_of(systems, home_jumps);
  const PiScoreContext context{pilots, rates, scan.chains, scan.courier};
  PiJumpLimit limit;
  // The limit is counted from home, so with max_jumps at 10 but no home set it stays unset.
  if (scan.settings.max_jumps > 0 && home) limit = scan.settings.max_jumps;
  std::vector<PiSystemScore> ranked = rank_pi_candidates(candidates, scan.settings.min_sec, limit, context);
  sort_pi_scores(ranked);
  const std::unordered_set<int64_t> own_systems = select_pi_systems(scan.settings.systems, systems);
  // Passing -1 and an empty limit keeps the min_sec and max_jumps settings away from systems the
  // player named: one at security 0.2 isn't held to a min_sec of 0.5.
  std::vector<PiSystemScore> own = rank_pi_candidates(candidates_among(candidates, own_systems), -1, {}, context);
  sort_pi_scores(own);
  for (const PiSystemScore& score : merge_pi_scores(ranked, own)) {
    if (auto row = build_pi_system_row(score, systems, rates, home_jumps, customs, own_systems)) {
      result.systems.push_back(std::move(*row));
    }
  }

  std::vector<int64_t> plan = pi_plan_system_ids(scan.settings.systems, systems, ranked, result.notes);
  const PiPlanInputs inputs{scan.settings, systems, rates, scan.chains, scan.courier, scan.type_ids, hub.name};
  plan_pi_colonies(inputs, plan, result);

  base::Clock& clock = base::clock();
  result.finished_at = base::unix_seconds(clock.now());
  // The length is taken on the monotonic clock, as scan.started was, so a change of the system
  // time during the scan can't distort it.
  result.duration = std::chrono::duration<double>(clock.monotonic_now() - scan.started).count();
  if (home) {
    if (auto named = query_system_name_security(universe, *home)) result.home_name = named->name;
  }
  result.hub_name = hub.name;
  // With no systems named, the plan is the scan's own choice, and store_result then writes no
  // templates for it.
  result.auto_plan = scan.settings.systems.empty();
  // result is a reference into the parameter, so a plain return would copy the whole result.
  return std::move(result);
}

}  // namespace brelvix::app
