#include "domain/market/haul_pricing.hpp"

#include <algorithm>
#include <cmath>

#include "domain/market/order_fees.hpp"
#include "domain/market/price_tick.hpp"

namespace brelvix::domain {
namespace {

constexpr double MIN_PRICE = 0.01;
// A grid price computed from the average may land a hair above it.
constexpr double GRID_SLACK = 0.000000001;
// What one haul may take of the source hub's listed units, and never less than one unit.
constexpr double SUPPLY_SHARE = 0.05;

// The highest price on the tick grid that is not above `price`.
double highest_tick_at_most(double price) {
  double below = one_tick_below(price);
  double up = one_tick_above(below);
  return std::max(up <= price + GRID_SLACK ? up : below, MIN_PRICE);
}

// One tick under the lowest ask, capped at the 30-day average: a listing above what the item
// usually fetches waits too long.
double listing_price(const HaulQuote& quote) {
  double price = std::max(one_tick_below(quote.home_sell_min), MIN_PRICE);
  if (quote.avg_price > 0 && price > quote.avg_price) price = highest_tick_at_most(quote.avg_price);
  return price;
}

struct Sale {
  double price;
  double net;
  bool list;
};

std::optional<Sale> best_sale(const HaulQuote& quote, double broker_pct, double sales_tax_pct) {
  const Sale to_buy_order{quote.home_buy_max, instant_sale_net(quote.home_buy_max, sales_tax_pct), false};
  if (!(quote.home_sell_min > 0)) {
    if (quote.home_buy_max > 0) return to_buy_order;
    return std::nullopt;
  }
  double price = listing_price(quote);
  const Sale listed{price, sell_order_net(price, broker_pct, sales_tax_pct), true};
  // An equal net goes to the buy order: the money comes now.
  if (!(quote.home_buy_max > 0) || listed.net > to_buy_order.net) return listed;
  return to_buy_order;
}

}  // namespace

std::optional<HaulRow> price_haul_item(const HaulQuote& quote, double broker_pct, double sales_tax_pct,
                                       const CourierCosts& courier, double share, double min_return) {
  const double buy_price = quote.source_sell_percentile;
  if (!(buy_price > 0) || !(quote.avg_volume > 0) || !(quote.source_sell_volume > 0)) return std::nullopt;
  std::optional<Sale> sale = best_sale(quote, broker_pct, sales_tax_pct);
  if (!sale) return std::nullopt;

  const double courier_per_unit = courier_cost_per_unit(quote.unit_m3, buy_price, courier);
  const double cost = buy_price + courier_per_unit;
  if (!(cost > 0)) return std::nullopt;
  const double profit_per_unit = sale->net - cost;
  if (!(profit_per_unit > 0)) return std::nullopt;
  const double roi = profit_per_unit / cost;
  if (roi < min_return) return std::nullopt;

  const double supply_cap = std::min(quote.source_sell_volume, std::max(SUPPLY_SHARE * quote.source_sell_volume, 1.0));
  const double units = std::floor(std::min(quote.avg_volume * share, supply_cap));
  if (!(units >= 1)) return std::nullopt;

  return HaulRow{quote.name,      quote.type_id,   buy_price, sale->price,        courier_per_unit,
                 profit_per_unit, units,           units * profit_per_unit, roi,  quote.unit_m3 * units,
                 sale->list};
}

}  // namespace brelvix::domain
