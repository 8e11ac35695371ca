// The figures every fitting screen compares a fit by: fitting resources, layers and effective
// hit points, damage, capacitor, speed, align time, signature, weapon reach, mining yield and
// repairs, all read through the dogma engine; and a guess at what a fit is for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/fitting/dogma_fit.hpp"
#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

struct FitStats {
  std::optional<double> cap_stable;  // the level it settles at, percent of capacity
  std::optional<double> cap_lasts;   // seconds until empty; exactly one of the two is set
  double dps = 0;
  double ehp = 0;
  double repairs = 0;    // effective hit points per second
  double cap_score = 0;  // 0 to 1; stable fits score at least 0.5
  double speed = 0;
  double align = 0;
  double signature = 0;
  double weapon_range = 0;
  double mining = 0;  // m3 per second
  bool fits = false;
};

struct LayerStats {
  std::array<double, 4> resists{};  // EM, thermal, kinetic, explosive, percent
  double hp = 0;
  double ehp = 0;
};

// The slack in comparing sums of fitting figures, which floating-point addition leaves a hair off.
inline constexpr double FIT_TOLERANCE = 1e-9;

struct FitResources {
  double cpu_used = 0, cpu_output = 0;
  double powergrid_used = 0, powergrid_output = 0;
  double calibration_used = 0, calibration_output = 0;
  LayerStats shield, armor, hull;
};

// Why a fit's damage drones add nothing: the pilot may launch none (the Drones skill gives the
// first), or the ship's bandwidth holds none of them.
enum class DronesLeftOut : uint8_t { none, no_drone_skill, no_bandwidth };

struct FitDamage {
  double em = 0, thermal = 0, kinetic = 0, explosive = 0;  // per second
  double turret_dps = 0, missile_dps = 0, drone_dps = 0;
  double volley = 0;  // one shot of every active weapon and one cycle of every drone counted
  DronesLeftOut drones_left_out = DronesLeftOut::none;  // set only when none of them counts
};

struct CapacitorResult {
  std::optional<double> stable;
  std::optional<double> lasts;
  double capacity = 0;
  double recharge_time = 0;  // seconds
  double use_per_second = 0;
  double peak_recharge = 0;
};

struct DroneDps {
  double dps = 0, bandwidth = 0;
  double volley = 0;  // one cycle
  double em = 0, thermal = 0, kinetic = 0, explosive = 0;
};

FitStats compute_fit_stats(const DogmaTables& tables, const Fit& fit);
FitResources compute_fit_resources(const DogmaFit& dogma);
FitDamage compute_fit_damage(const DogmaFit& dogma);
CapacitorResult simulate_capacitor(const DogmaFit& dogma);

// The active damage drones with a cycle time, in item order.
std::vector<DroneDps> collect_active_drones(const DogmaFit& dogma);
std::optional<DroneDps> compute_drone_entry(const DogmaFit& dogma, size_t drone_item);

// "{}m {}s" for a time until the capacitor is empty, rounded to whole seconds first so that
// 119.6 s reads "2m 0s", never "1m 60s".
std::string format_minutes_seconds(double seconds);

FitActivity guess_fit_activity(const DogmaTables& tables, const Fit& fit, const FitStats& stats);

}  // namespace brelvix::domain
