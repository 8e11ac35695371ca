/*
 * Adds up the damage a fit deals per second and per volley, split by damage type. Active weapon
 * modules go straight into the totals, with their damage read from the loaded charge. Active
 * drones are first turned into a list, and the ones that count are those pick_drones selects from
 * it. Times are read in milliseconds and divided by 1000 before use as seconds.
 */
#include <algorithm>

#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/stats_common.hpp"

namespace brelvix::domain {

using namespace stats;

std::optional<DroneDps> compute_drone_entry(const DogmaFit& dogma, size_t drone_item) {
  double cycle = dogma.eval_attribute(drone_item, CYCLE_TIME) / 1000.0;
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // cycles, before the divisions below.
  if (!(cycle > 0)) return std::nullopt;
  double multiplier = dogma.eval_attribute(drone_item, DAMAGE_MULTIPLIER);
  auto damage = damages(dogma, drone_item);
  DroneDps entry;
  // With thermal damage 48, multiplier 1.5 and a 4000 ms cycle, thermal is 48 * 1.5 / 4 = 18 per
  // second and the volley is 72.
  entry.em = damage[0] * multiplier / cycle;
  entry.thermal = damage[1] * multiplier / cycle;
  entry.kinetic = damage[2] * multiplier / cycle;
  entry.explosive = damage[3] * multiplier / cycle;
  entry.dps = entry.em + entry.thermal + entry.kinetic + entry.explosive;
  entry.volley = (damage[0] + damage[1] + damage[2] + damage[3]) * multiplier;
  entry.bandwidth = dogma.eval_attribute(drone_item, DRONE_BANDWIDTH_USED);
  return entry;
}

std::vector<DroneDps> collect_active_drones(const DogmaFit& dogma) {
  std::vector<DroneDps> drones;
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::drone || !is_active(items[i].state)) continue;
    // Skipped items leave no gap, so a position in this list is not an item index.
    if (auto entry = compute_drone_entry(dogma, i)) drones.push_back(*entry);
  }
  return drones;
}

FitDamage compute_fit_damage(const DogmaFit& dogma) {
  FitDamage out;
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::module || !is_active(items[i].state)) continue;
    WeaponKind kind = weapon_kind(dogma.tables(), items[i].type_id);
    if (kind == WeaponKind::none) continue;
    auto charge = dogma.charge_of(i);
    if (!charge) continue;
    double cycle = dogma.eval_attribute(i, CYCLE_TIME) / 1000.0;
    if (!(cycle > 0)) continue;
    // A turret has its own multiplier, while a launcher's is read from the character and so is
    // shared by all launchers.
    double multiplier = kind == WeaponKind::turret
                            ? dogma.eval_attribute(i, DAMAGE_MULTIPLIER)
                            : dogma.eval_attribute(CHARACTER_ITEM, MISSILE_DAMAGE_MULTIPLIER);
    auto damage = damages(dogma, *charge);
    double volley = (damage[0] + damage[1] + damage[2] + damage[3]) * multiplier;
    out.volley += volley;
    out.em += damage[0] * multiplier / cycle;
    out.thermal += damage[1] * multiplier / cycle;
    out.kinetic += damage[2] * multiplier / cycle;
    out.explosive += damage[3] * multiplier / cycle;
    (kind == WeaponKind::turret ? out.turret_dps : out.missile_dps) += volley / cycle;
  }

  auto drones = collect_active_drones(dogma);
  std::vector<DroneCandidate> candidates;
  candidates.reserve(drones.size());
  // Candidates keep the order of drones, which lets the indexes from pick_drones address drones
  // directly.
  for (const auto& drone : drones) candidates.push_back({drone.dps, drone.bandwidth});
  for (size_t index : pick_drones(dogma, candidates)) {
    const DroneDps& drone = drones[index];
    out.drone_dps += drone.dps;
    out.volley += drone.volley;
    out.em += drone.em;
    out.thermal += drone.thermal;
    out.kinetic += drone.kinetic;
    out.explosive += drone.explosive;
  }
  bool carries_damage_drones = std::ranges::any_of(drones, [](const DroneDps& drone) { return drone.dps > 0; });
  if (carries_damage_drones && !(out.drone_dps > 0)) {
    out.drones_left_out = active_drone_limit(dogma) == 0 ? DronesLeftOut::no_drone_skill : DronesLeftOut::no_bandwidth;
  }
  return out;
}

}  // namespace brelvix::domain
