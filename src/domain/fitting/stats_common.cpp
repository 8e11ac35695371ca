/*
 * Holds what the damage figures share: telling turrets from launchers by their effects, reading
 * the four damage attributes of an item, and choosing which drones to launch. The choice takes the
 * number of drones from the character and the bandwidth from the ship, both as evaluated by the
 * dogma fit.
 */
#include "domain/fitting/stats_common.hpp"

#include <algorithm>
#include <compare>
#include <cmath>
#include <limits>
#include <numeric>


namespace brelvix::domain::stats {
namespace {

// Entropic disintegrators (6995) and Vorton projectors (8037) fire as turrets do; their spool-up
// and chain to other targets are left out, so they count at starting damage on one target.
constexpr int64_t TURRET_EFFECTS[] = {10, 34, 6995, 8037};
constexpr int64_t LAUNCHER_EFFECT = 101;

// Fractions are cut off, so 5.9 allows 5. NaN and values beyond the integer's range are caught
// first because casting them would be undefined.
uint64_t drone_limit(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  if (value >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

}  // namespace

WeaponKind weapon_kind(const DogmaTables& tables, int64_t type_id) {
  for (int64_t effect : TURRET_EFFECTS) {
    if (tables.type_has_effect(type_id, effect)) return WeaponKind::turret;
  }
  return tables.type_has_effect(type_id, LAUNCHER_EFFECT) ? WeaponKind::launcher : WeaponKind::none;
}

std::array<double, 4> damages(const DogmaFit& dogma, size_t item) {
  return {dogma.eval_attribute(item, EM_DAMAGE), dogma.eval_attribute(item, THERMAL_DAMAGE),
          dogma.eval_attribute(item, KINETIC_DAMAGE), dogma.eval_attribute(item, EXPLOSIVE_DAMAGE)};
}

uint64_t active_drone_limit(const DogmaFit& dogma) {
  return drone_limit(dogma.eval_attribute(CHARACTER_ITEM, MAX_ACTIVE_DRONES));
}

// Returns indexes into `candidates`, highest value first; equal values keep their given order.
std::vector<size_t> pick_drones(const DogmaFit& dogma, std::span<const DroneCandidate> candidates) {
  std::vector<size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::is_gt(std::strong_order(candidates[a].value, candidates[b].value));
  });
  uint64_t limit = active_drone_limit(dogma);
  double bandwidth = dogma.eval_attribute(SHIP_ITEM, DRONE_BANDWIDTH);
  std::vector<size_t> taken;
  for (size_t index : order) {
    if (taken.size() >= limit) break;
    // A drone too wide is skipped, not the end of the search. With 40 free and widths 25, 10, 25,
    // 5 in value order, it takes 25 and 10, passes over the second 25 and takes the 5. The small
    // margin absorbs rounding left by the subtractions.
    if (candidates[index].bandwidth > bandwidth + 1e-9) continue;
    bandwidth -= candidates[index].bandwidth;
    taken.push_back(index);
  }
  return taken;
}

}  // namespace brelvix::domain::stats
