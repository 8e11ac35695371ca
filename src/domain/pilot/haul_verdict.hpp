// Goods sitting in another trade hub than the player's: is it better to sell them there now,
// into the best buy order, or to haul them to the market hub by courier and list them there?
// Per unit, after the player's fees and the courier's charge. Pure arithmetic.
#pragma once

#include <optional>

#include "domain/industry/industry_settings.hpp"

namespace brelvix::domain {

struct HaulInputs {
  double home_price = 0;  // per unit at the market hub
  double buy_here = 0;    // the best buy order at this hub
  double unit_volume = 0; // m³
  int32_t jumps = 0;      // high-security jumps to the market hub; negative counts as 0
  double sales_tax_pct = 0;
  double broker_pct = 0;
};

struct HaulVerdict {
  double courier = 0;    // per unit
  double sell_here = 0;  // net per unit, at least 0
  double haul = 0;       // net per unit at the market hub after the courier, at least 0
  bool haul_wins() const { return haul > sell_here; }
};

// None when neither price is above zero: there is nothing to compare.
std::optional<HaulVerdict> sell_here_or_haul(const HaulInputs& item, const IndustrySettings& courier_rates);

}  // namespace brelvix::domain
