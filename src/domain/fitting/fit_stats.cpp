/*
 * Turns a fit into the figures used to compare it with others, and guesses its activity from them.
 * compute_fit_stats builds one DogmaFit, takes resources, damage and capacitor from it, then makes
 * a single pass over the active items for repairs, mining, propulsion and weapon reach. The layers
 * from the resource step are needed in that pass to convert repaired hit points into effective
 * ones. Speed, signature and align are written only after the pass, because a propulsion module
 * changes the shared Motion on the way.
 */
#include "domain/fitting/fit_stats.hpp"

#include <algorithm>
#include <cmath>

#include "domain/fitting/stats_common.hpp"

namespace brelvix::domain {
namespace {

using namespace stats;

// Natural logarithm of 4. An exponential approach to top speed reaches three quarters of it after
// this many time constants, as 1 - 1/4 = 0.75.
constexpr double LN_4 = 1.3862943611198906;
constexpr double RESOURCE_SLACK = 1e-9;

// Attribute ids of one layer. The resonances follow damage type order, not numeric order: sorting
// the shield ids would put the explosive one, 272, in the thermal place.
struct LayerAttributes {
  int64_t hp;
  std::array<int64_t, 4> resonances;  // EM, thermal, kinetic, explosive
};
constexpr LayerAttributes SHIELD_LAYER{263, {271, 274, 273, 272}};
constexpr LayerAttributes ARMOR_LAYER{265, {267, 270, 269, 268}};
constexpr LayerAttributes HULL_LAYER{9, {113, 110, 109, 111}};

// A resonance is the share of damage that gets through, and effective hit points assume damage
// spread evenly over the four types. With 1000 hp and resonances 1, 0.8, 0.6 and 0.8 the resists
// are 0, 20, 40 and 20 percent, the mean is 0.8 and ehp is 1250. A mean of zero falls back to the
// plain hit points instead of dividing by zero.
LayerStats layer_stats(const DogmaFit& dogma, const LayerAttributes& layer) {
  LayerStats out;
  out.hp = dogma.eval_attribute(SHIP_ITEM, layer.hp);
  double sum = 0;
  for (size_t k = 0; k < 4; ++k) {
    double resonance = dogma.eval_attribute(SHIP_ITEM, layer.resonances[k]);
    out.resists[k] = (1 - resonance) * 100;
    sum += resonance;
  }
  double mean = sum * 0.25;
  out.ehp = mean > 0 ? out.hp / mean : out.hp;
  return out;
}

// Hit points repaired count as effective hit points of their layer.
double effective(double amount, const LayerStats& layer) {
  // Scales by the layer's own ratio: at 1000 hp and 1250 ehp, 40 repaired points count as 50.
  return layer.hp > 0 ? amount * (layer.ehp / layer.hp) : amount;
}

// Stable at 40 percent scores 0.5 + 40 / 200 = 0.7, and lasting 300 seconds scores 0.25. Running
// out after 600 seconds or more is capped at 0.5, so no unstable fit scores above a stable one.
double cap_score(const CapacitorResult& capacitor) {
  if (capacitor.stable) return 0.5 + std::min(100.0, std::max(0.0, *capacitor.stable)) / 200;
  if (capacitor.lasts) return 0.5 * std::min(1.0, std::max(0.0, *capacitor.lasts / 600));
  return 0;
}

// Turret reach is optimal plus falloff, with or without a charge. A launcher's reach comes from
// its charge: velocity 5000 and a flight time of 6000 ms give 30000. A launcher with no charge, or
// one whose charge deals no damage, has no reach.
double weapon_reach(const DogmaFit& dogma, size_t module) {
  switch (weapon_kind(dogma.tables(), dogma.items()[module].type_id)) {
    case WeaponKind::turret:
      return dogma.eval_attribute(module, OPTIMAL_RANGE) + dogma.eval_attribute(module, FALLOFF);
    case WeaponKind::launcher: {
      auto charge = dogma.charge_of(module);
      if (!charge) return 0;
      auto damage = damages(dogma, *charge);
      if (!(damage[0] + damage[1] + damage[2] + damage[3] > 0)) return 0;
      return dogma.eval_attribute(*charge, MISSILE_VELOCITY) * dogma.eval_attribute(*charge, FLIGHT_TIME) /
             1000;
    }
    default: return 0;
  }
}

struct Motion {
  double speed = 0, mass = 0, signature = 0;
  bool propulsion_applied = false;
};

// Only the first active propulsion module counts; its added mass also slows the align.
void apply_propulsion(const DogmaFit& dogma, size_t module, Motion& motion) {
  const auto& tables = dogma.tables();
  int64_t type_id = dogma.items()[module].type_id;
  bool microwarpdrive = tables.type_has_effect(type_id, MICROWARPDRIVE_EFFECT);
  if (motion.propulsion_applied || !(microwarpdrive || tables.type_has_effect(type_id, AFTERBURNER_EFFECT))) {
    return;
  }
  motion.propulsion_applied = true;
  // The mass must grow before the speed is worked out, since the boost is divided by the total.
  // With ship mass 1000000, addition 500000, speed factor 500 and boost factor 1500000, speed is
  // multiplied by 1 + 5 * 1 = 6.
  motion.mass += dogma.eval_attribute(module, MASS_ADDITION);
  if (motion.mass > 0) {
    motion.speed *= 1 + dogma.eval_attribute(module, SPEED_FACTOR) / 100 *
                            dogma.eval_attribute(module, SPEED_BOOST_FACTOR) / motion.mass;
  }
  if (microwarpdrive) motion.signature *= 1 + dogma.eval_attribute(module, SIGNATURE_RADIUS_BONUS) / 100;
}

}  // namespace

FitResources compute_fit_resources(const DogmaFit& dogma) {
  FitResources out;
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::module) continue;
    // Counted before the offline check, so an offline module still uses calibration but no CPU or
    // powergrid.
    out.calibration_used += dogma.eval_attribute(i, CALIBRATION_COST);
    if (items[i].state == STATE_OFFLINE) continue;
    out.cpu_used += dogma.eval_attribute(i, CPU_NEED);
    out.powergrid_used += dogma.eval_attribute(i, POWER_NEED);
  }
  out.cpu_output = dogma.eval_attribute(SHIP_ITEM, CPU_OUTPUT);
  out.powergrid_output = dogma.eval_attribute(SHIP_ITEM, POWER_OUTPUT);
  out.calibration_output = dogma.eval_attribute(SHIP_ITEM, CALIBRATION_OUTPUT);
  out.shield = layer_stats(dogma, SHIELD_LAYER);
  out.armor = layer_stats(dogma, ARMOR_LAYER);
  out.hull = layer_stats(dogma, HULL_LAYER);
  return out;
}

FitStats compute_fit_stats(const DogmaTables& tables, const Fit& fit) {
  DogmaFit dogma = DogmaFit::build(tables, fit);
  FitResources resources = compute_fit_resources(dogma);
  FitDamage damage = compute_fit_damage(dogma);
  CapacitorResult capacitor = simulate_capacitor(dogma);

  FitStats out;
  out.cap_stable = capacitor.stable;
  out.cap_lasts = capacitor.lasts;
  out.dps = damage.turret_dps + damage.missile_dps + damage.drone_dps;
  out.ehp = resources.shield.ehp + resources.armor.ehp + resources.hull.ehp;
  out.cap_score = cap_score(capacitor);
  out.fits = !(resources.cpu_used > resources.cpu_output + RESOURCE_SLACK ||
               resources.powergrid_used > resources.powergrid_output + RESOURCE_SLACK ||
               resources.calibration_used > resources.calibration_output + RESOURCE_SLACK);

  // Starts from the ship's own figures; apply_propulsion then modifies them in place during the
  // loop.
  Motion motion{dogma.eval_attribute(SHIP_ITEM, MAX_VELOCITY), dogma.eval_attribute(SHIP_ITEM, MASS),
                dogma.eval_attribute(SHIP_ITEM, SIGNATURE_RADIUS), false};
  std::vector<DroneCandidate> mining_drones;
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (!is_active(items[i].state)) continue;
    if (items[i].kind == ItemKind::drone) {
      double duration = dogma.eval_attribute(i, DURATION) / 1000;
      double amount = dogma.eval_attribute(i, MINING_AMOUNT);
      if (duration > 0 && amount > 0) {
        // Gathered rather than added to out.mining, because pick_drones must first choose which
        // drones count.
        mining_drones.push_back({amount / duration, dogma.eval_attribute(i, DRONE_BANDWIDTH_USED)});
      }
      continue;
    }
    if (items[i].kind != ItemKind::module) continue;
    double duration = dogma.eval_attribute(i, DURATION) / 1000;
    // Repairs and mining are per-cycle amounts, so a module without a positive duration adds none,
    // yet it still reaches the propulsion and range steps below.
    if (duration > 0) {
      out.repairs += effective(dogma.eval_attribute(i, ARMOR_REPAIR) / duration, resources.armor);
      out.repairs += effective(dogma.eval_attribute(i, SHIELD_BOOST) / duration, resources.shield);
      out.repairs += effective(dogma.eval_attribute(i, HULL_REPAIR) / duration, resources.hull);
      out.mining += dogma.eval_attribute(i, MINING_AMOUNT) / duration;
    }
    apply_propulsion(dogma, i, motion);
    double reach = weapon_reach(dogma, i);
    if (reach > out.weapon_range) out.weapon_range = reach;
  }
  for (size_t index : pick_drones(dogma, mining_drones)) out.mining += mining_drones[index].value;

  double shield_recharge = dogma.eval_attribute(SHIP_ITEM, SHIELD_RECHARGE_TIME) / 1000;
  if (shield_recharge > 0) {
    // Natural recharge counts at 2.5 times its average rate: 2000 hp over 500 seconds gives 10 per
    // second before resists.
    out.repairs += effective(2.5 * resources.shield.hp / shield_recharge, resources.shield);
  }
  out.speed = motion.speed;
  out.signature = motion.signature;
  // Uses the mass left after the loop, including any propulsion addition. Mass 10000000 and
  // agility 0.5 give about 6.93.
  out.align = motion.mass * (dogma.eval_attribute(SHIP_ITEM, AGILITY) * LN_4) / 1000000;
  return out;
}

// The first match decides, so the order matters: mining yield, then an active armor repairer or
// shield booster, then tackle. A fit with both a repairer and a warp scrambler is therefore pve,
// which is also the answer when nothing matches.
FitActivity guess_fit_activity(const DogmaTables& tables, const Fit& fit, const FitStats& stats) {
  if (stats.mining > 0) return FitActivity{FitActivity::mining};
  DogmaFit dogma = DogmaFit::build(tables, fit);
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::module || !is_active(items[i].state)) continue;
    if (dogma.eval_attribute(i, ARMOR_REPAIR) > 0 || dogma.eval_attribute(i, SHIELD_BOOST) > 0) {
      return FitActivity{FitActivity::pve};
    }
  }
  // Reads plain type attributes whatever the module's state, so even offline tackle marks a fit as
  // pvp. A negative speed factor slows a target, while propulsion modules have a positive one.
  for (const auto& module : fit.modules) {
    auto speed_factor = tables.find_type_attribute(module.type_id, SPEED_FACTOR);
    if (tables.find_type_attribute(module.type_id, WARP_SCRAMBLE_STRENGTH) ||
        (speed_factor && *speed_factor < 0)) {
      return FitActivity{FitActivity::pvp};
    }
  }
  return FitActivity{FitActivity::pve};
}

}  // namespace brelvix::domain
