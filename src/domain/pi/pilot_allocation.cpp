/*
 * Shares planets out among pilots and values a system by the result. Scoring builds one row of
 * planet values for each pilot that can plant, hands the rows and planet limits to the allocator,
 * and adds up the values of the pairs it returns. The allocator works in rounds of at most one
 * planet per pilot, with a cap on how many pilots may share a planet.
 */
#include "domain/pi/pilot_allocation.hpp"

#include <algorithm>
#include <numeric>

namespace brelvix::domain {
namespace {

// Stops at the maximum instead of wrapping, since a wrapped total would make the per-planet cap
// far too small.
uint64_t saturating_sum(std::span<const uint64_t> slots) {
  uint64_t total = 0;
  for (uint64_t s : slots) {
    if (__builtin_add_overflow(total, s, &total)) return UINT64_MAX;
  }
  return total;
}

// The pilot's pick among its free planets: the highest value above 0, then the planet used
// least so far, then the later planet.
std::optional<size_t> best_free_planet(const std::vector<double>& values,
                                       const std::vector<bool>& taken,
                                       const std::vector<uint64_t>& used, uint64_t cap) {
  std::optional<size_t> best;
  for (size_t planet = 0; planet < taken.size() && planet < values.size(); ++planet) {
    // The negated comparison turns away NaN as well as 0 and negative values.
    if (taken[planet] || used[planet] >= cap || !(values[planet] > 0)) continue;
    if (best && (values[planet] < values[*best] ||
                 (values[planet] == values[*best] && used[planet] > used[*best]))) {
      continue;
    }
    best = planet;
  }
  return best;
}

}  // namespace

// With slots {2, 1} and values {10, 6} and {9, 0}, the cap is 2. Round one gives planet 0 to both
// pilots, round two gives planet 1 to the first, and the pairs are worth 25.
std::vector<std::pair<size_t, size_t>> allocate_pi_pilots(
    std::span<const uint64_t> slots, const std::vector<std::vector<double>>& values) {
  std::vector<std::pair<size_t, size_t>> assignment;
  if (values.empty() || values.front().empty()) return assignment;
  const size_t planets = values.front().size();
  const size_t pilots = std::min(slots.size(), values.size());
  uint64_t total = saturating_sum(slots.first(pilots));
  // The slots per planet, rounded up: 11 slots on 4 planets give 3. Adding the remainder test
  // after dividing avoids an overflow when the total is saturated. The early return above
  // guarantees a non-zero divisor.
  uint64_t cap = std::max<uint64_t>(total / planets + (total % planets != 0), 1);

  std::vector<size_t> order(pilots);
  std::iota(order.begin(), order.end(), size_t{0});
  // Most slots first, which the round count below relies on when it reads the front pilot's slots
  // as the maximum.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return slots[a] > slots[b]; });

  std::vector<std::vector<bool>> taken(pilots, std::vector<bool>(planets, false));
  std::vector<uint64_t> used(planets, 0);
  uint64_t rounds = pilots == 0 ? 0 : slots[order.front()];
  for (uint64_t round = 0; round < rounds; ++round) {
    bool placed = false;
    for (size_t pilot : order) {
      if (slots[pilot] <= round) continue;
      auto planet = best_free_planet(values[pilot], taken[pilot], used, cap);
      if (!planet) continue;
      taken[pilot][*planet] = true;
      ++used[*planet];
      assignment.emplace_back(pilot, *planet);
      placed = true;
    }
    // A round that placed nothing leaves every later round the same choices.
    if (!placed) break;
  }
  return assignment;
}

std::optional<PiSystemScore> score_pi_system(const PiScoreContext& context,
                                             const PiCandidate& candidate) {
  // From here on a pilot index means a position in this list, not in context.pilots; `slots` and
  // `values` follow the same order.
  std::vector<const PiPilotEntry*> planners;
  for (const PiPilotEntry& pilot : context.pilots) {
    if (pilot.command_center_level != 0) planners.push_back(&pilot);
  }
  if (planners.empty() || candidate.planet_types.empty()) return std::nullopt;

  auto rates = context.rates.find(candidate.system_id);
  std::vector<std::vector<double>> values;
  std::vector<uint64_t> slots;
  values.reserve(planners.size());
  for (const PiPilotEntry* pilot : planners) {
    std::vector<double>& row = values.emplace_back(candidate.planet_types.size(), 0.0);
    slots.push_back(pilot->planet_limit);
    // Without rates the row stays at 0, so the allocator places nothing and the system ends up
    // without a score.
    if (rates == context.rates.end()) continue;
    for (size_t planet = 0; planet < row.size(); ++planet) {
      row[planet] = best_chain_value(context.chains, rates->second, pilot->command_center_level,
                                     pilot->customs_level, candidate.planet_types[planet],
                                     context.courier);
    }
  }

  double total = 0;
  auto assignment = allocate_pi_pilots(slots, values);
  for (auto [pilot, planet] : assignment) total += values[pilot][planet];
  if (!(total > 0)) return std::nullopt;
  return PiSystemScore{candidate.system_id, total, assignment.size()};
}

}  // namespace brelvix::domain
