#include "domain/market/price_tick.hpp"

#include <cmath>

#include "domain/market/market_numbers.hpp"

namespace brelvix::domain {
namespace {

// Nudging the price by a hair before snapping to the grid keeps exact powers of ten from
// landing on the wrong side of a grid change: a buy at 1000 is outbid at 1001 (step 1), a
// sell at 1000 undercut at 999.9 (step 0.1).
constexpr double UP_NUDGE = 1.000000000001;
constexpr double DOWN_NUDGE = 0.999999999999;

double round_to_cents(double price) { return std::round(price * 100) / 100; }

}  // namespace

double price_tick(double price) { return larger_of(std::pow(10.0, std::floor(std::log10(price)) - 3), 0.01); }

double one_tick_above(double price) {
  double nudged = price * UP_NUDGE;
  double tick = price_tick(nudged);
  double up = std::ceil(nudged / tick) * tick;
  if (!(up > price)) up += tick;
  return round_to_cents(up);
}

double one_tick_below(double price) {
  double nudged = price * DOWN_NUDGE;
  double tick = price_tick(nudged);
  double down = std::floor(nudged / tick) * tick;
  if (!(down < price)) down -= tick;
  return round_to_cents(down);
}

}  // namespace brelvix::domain
