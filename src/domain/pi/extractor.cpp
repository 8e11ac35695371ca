#include "domain/pi/extractor.hpp"

#include <algorithm>
#include <cmath>

namespace brelvix::domain {
namespace {

constexpr double TICKS_PER_SECOND = 10000000;  // the game counts time in 100 ns ticks

// The game's yield curve, step by step in its own order of operations; the divisions are real.
class YieldCurve {
 public:
  YieldCurve(double quantity, double cycle_secs)
      : quantity_(quantity),
        ticks_(cycle_secs * TICKS_PER_SECOND),
        width_(ticks_ / TICKS_PER_SECOND / 900),
        phase_(std::pow(quantity, 0.7)) {}

  double cycle_output(uint64_t cycle) const {
    double n =
        std::max((static_cast<double>(cycle + 1) * ticks_ + TICKS_PER_SECOND) / ticks_ - 1, 0.0);
    double t = (n + 0.5) * width_;
    double decay = quantity_ / (t * 0.012 + 1);
    double wave =
        (std::cos(t * 0.5) + (std::cos(t / 12 + phase_) + std::cos(t / 5 + phase_ * 0.5))) / 3;
    double y = (std::max(wave, 0.0) * 0.8 + 1) * (decay * width_);
    // One less than the whole part of y, as the game counts a cycle's yield.
    return std::max(y - std::fmod(y, 1.0) - 1, 0.0);
  }

 private:
  double quantity_;
  double ticks_;
  double width_;  // the cycle in quarter hours
  double phase_;
};

}  // namespace

std::vector<double> extractor_cycle_outputs(double quantity, double cycle_secs, uint64_t cycles) {
  YieldCurve curve(quantity, cycle_secs);
  std::vector<double> outputs;
  for (uint64_t cycle = 0; cycle < cycles; ++cycle) outputs.push_back(curve.cycle_output(cycle));
  return outputs;
}

std::optional<double> simulate_extractor(double quantity, double cycle_secs, uint64_t cycles,
                                         uint64_t heads) {
  if (!(cycle_secs > 0) || cycles == 0 || heads == 0) return std::nullopt;
  double total = 0;
  if (quantity > 0) {
    // Summed as it goes: a long program needs no list of its cycles.
    YieldCurve curve(quantity, cycle_secs);
    for (uint64_t cycle = 0; cycle < cycles; ++cycle) total += curve.cycle_output(cycle);
  }
  if (!(total > 0)) return std::nullopt;
  return total / (cycle_secs * static_cast<double>(cycles) / 3600) / static_cast<double>(heads);
}

}  // namespace brelvix::domain
