// Pricing one haul: an item bought at another trade hub's 5th-percentile ask, couriered home
// on a high-security contract and sold there into the best buy order or listed under the
// lowest ask (never above the 30-day average), sized by the player's share of the home
// market and by what the source hub lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/industry/industry_settings.hpp"

namespace brelvix::domain {

// The return a haul must make on what it costs, as a fraction.
inline constexpr double HAUL_MIN_RETURN = 0.05;

struct HaulQuote {
  std::string name;
  int64_t type_id = 0;
  double unit_m3 = 0;
  double source_sell_percentile = 0;
  double source_sell_volume = 0;
  double home_buy_max = 0;
  double home_sell_min = 0;
  double avg_price = 0;  // 30-day mean of the home region's daily average price
  double avg_volume = 0;  // 30-day mean of units traded a day at home
};

struct HaulRow {
  std::string name;
  int64_t type_id = 0;
  double buy_price = 0;  // a unit at the source hub
  double sell_price = 0;  // a unit at home: the best buy order, or the listing price
  double courier_per_unit = 0;
  double profit_per_unit = 0;
  double units = 0;  // whole, at least 1
  double profit = 0;
  double roi = 0;  // profit_per_unit ÷ (buy_price + courier_per_unit)
  double volume_m3 = 0;
  bool list = false;  // true: list a sell order at sell_price; false: sell to the buy order
  friend bool operator==(const HaulRow&, const HaulRow&) = default;
};

// None when the item doesn't pay `min_return` after fees (in percent) and courier, or when
// not one whole unit fits the share (a fraction of the daily volume) and the supply cap.
std::optional<HaulRow> price_haul_item(const HaulQuote& quote, double broker_pct, double sales_tax_pct,
                                       const CourierCosts& courier, double share, double min_return);

}  // namespace brelvix::domain
