/*
 * Adds up what the active modules drain per second and sets it against the ship's recharge curve.
 * A drain below the peak recharge gives the percentage at which the capacitor settles; a higher
 * one is stepped through time until the capacitor is empty.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/stats_common.hpp"

namespace brelvix::domain {
namespace {

constexpr double STEP_SECONDS = 0.1;
constexpr double HORIZON_SECONDS = 3600;

double capacitor_use_per_second(const DogmaFit& dogma) {
  double use = 0;
  const auto& items = dogma.items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind != ItemKind::module || !stats::is_active(items[i].state)) continue;
    double need = dogma.eval_attribute(i, stats::CAPACITOR_NEED);
    if (!(need > 0)) continue;
    double duration = dogma.eval_attribute(i, stats::DURATION);
    if (!(duration > 0)) duration = dogma.eval_attribute(i, stats::CYCLE_TIME);
    if (!(duration > 0)) continue;
    use += need / (duration / 1000.0);
  }
  return use;
}

// The recharge curve peaks at a quarter of capacity: 10 C / tau (sqrt(r) - r).
double seconds_until_empty(double capacity, double tau, double use) {
  // Starts full, where the curve gives no recharge, and stops at the horizon, so a drain barely
  // above the peak still returns, with about 3600.
  double level = capacity, elapsed = 0;
  do {
    double ratio = std::max(0.0, level / capacity);
    level += (10 * capacity / tau * (std::sqrt(ratio) - ratio) - use) * STEP_SECONDS;
    elapsed += STEP_SECONDS;
  } while (level > 0 && elapsed < HORIZON_SECONDS);
  return elapsed;
}

}  // namespace

CapacitorResult simulate_capacitor(const DogmaFit& dogma) {
  CapacitorResult out;
  double use = capacitor_use_per_second(dogma);
  double capacity = dogma.eval_attribute(SHIP_ITEM, stats::CAPACITOR_CAPACITY);
  double tau = dogma.eval_attribute(SHIP_ITEM, stats::RECHARGE_TIME) / 1000.0;
  out.capacity = capacity;
  out.recharge_time = tau;
  out.use_per_second = use;
  if (!(tau > 0)) {
    if (!(use > 0)) out.stable = 100.0;
    else out.lasts = 0.0;
    return out;
  }
  out.peak_recharge = 10 * capacity / tau * 0.25;
  if (!(use > 0)) {
    out.stable = 100.0;
  } else if (!(capacity > 0)) {
    out.lasts = 0.0;
  } else if (!(use > out.peak_recharge)) {
    // Solves recharge = use for s = sqrt(r) and takes the larger root, where a capacitor falling
    // from full settles. Capacity 1000, tau 100 and use 16 give root 0.6, s 0.8 and 64 % stable.
    double root = std::sqrt(std::max(0.0, 1 - 4 * use * tau / (10 * capacity)));
    double level = (1 + root) / 2;
    out.stable = level * level * 100;
  } else {
    out.lasts = seconds_until_empty(capacity, tau, use);
  }
  return out;
}

std::string format_minutes_seconds(double seconds) {
  // Rounding before the split keeps 119.6 from reading 1m 60s: it becomes 2m 0s.
  double whole = std::isfinite(seconds) && seconds > 0 ? std::round(seconds) : 0;
  double minutes = std::floor(whole / 60);
  return fmt::format("{:.0f}m {:.0f}s", minutes, whole - minutes * 60);
}

}  // namespace brelvix::domain
