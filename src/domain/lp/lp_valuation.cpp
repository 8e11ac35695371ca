/*
 * Values one redemption of an LP offer and rates it per point. value_lp_offer adds up the costs
 * and both kinds of revenue, listing_profit and instant_profit each set one revenue against the
 * same three costs, and rate_lp_offer divides the better profit by the LP cost. An offer that
 * can't be priced drops out as nullopt instead of counting as free.
 */
#include "domain/lp/lp_valuation.hpp"

#include <algorithm>
#include <cmath>

namespace brelvix::domain {
namespace {

std::optional<double> price_of(const std::unordered_map<int64_t, double>& prices, int64_t type_id) {
  auto it = prices.find(type_id);
  // The negated test also turns a NaN price into a missing one.
  if (it == prices.end() || !(it->second > 0)) return std::nullopt;
  return it->second;
}

double volume_of(const LpPriceBook& prices, int64_t type_id) {
  auto it = prices.volumes.find(type_id);
  return it == prices.volumes.end() ? 0 : it->second;
}

// Trips are fractional: a part load shares a contract with other cargo. A size that is not
// above 0 sets no limit, and fmax passes over a quotient that is not a number.
double courier_trips(double volume, double value, const CourierCosts& courier) {
  double by_volume = courier.load_m3 > 0 ? volume / courier.load_m3 : 0;
  double by_value = courier.collateral_cap > 0 ? value / courier.collateral_cap : 0;
  return std::fmax(by_volume, by_value);
}

}  // namespace

double listing_profit(const LpOfferValue& value) {
  return value.listing_revenue - (value.isk_cost + value.inputs_cost + value.courier_cost);
}

double instant_profit(const LpOfferValue& value) {
  return value.instant_revenue - (value.isk_cost + value.inputs_cost + value.courier_cost);
}

std::optional<LpOfferValue> value_lp_offer(const LpOffer& offer, const LpPriceBook& prices,
                                           const CourierCosts& courier) {
  double units = static_cast<double>(std::max<int64_t>(offer.quantity, 1));
  auto unit_price = price_of(prices.product_prices, offer.type_id);
  if (!unit_price) return std::nullopt;

  LpOfferValue value;
  double inputs_volume = 0;
  for (const LpRequiredType& item : offer.required_items) {
    auto item_price = price_of(prices.input_prices, item.type_id);
    // Leaving the item out would understate the cost, so the whole offer goes unvalued.
    if (!item_price) return std::nullopt;
    auto quantity = static_cast<double>(item.quantity);
    value.inputs_cost += *item_price * quantity;
    inputs_volume += volume_of(prices, item.type_id) * quantity;
  }

  double product_volume = volume_of(prices, offer.type_id) * units;
  double gross = *unit_price * units;
  // Inputs and product travel separately, each counted by its tighter limit. With 10000 m³ and 1e9
  // ISK per load, inputs of 5000 m³ worth 2e8 take 0.5 trips and a product of 100 m³ worth 1.5e9
  // takes 1.5, so 2 in total.
  double trips = courier_trips(inputs_volume, value.inputs_cost, courier) +
                 courier_trips(product_volume, gross, courier);
  value.courier_cost = static_cast<double>(std::max(courier.jumps, 0)) * courier.per_jump * trips;
  value.listing_revenue = gross * (1 - prices.listing_fee);
  // Without a buy order this is 0, which leaves the instant profit at minus the costs; the offer
  // can still rate by its listing profit.
  value.instant_revenue =
      price_of(prices.instant_prices, offer.type_id).value_or(0) * units * (1 - prices.instant_fee);
  value.isk_cost = offer.isk_cost;
  return value;
}

std::optional<LpOfferRating> rate_lp_offer(size_t position, const LpOffer& offer,
                                           const LpPriceBook& prices, const CourierCosts& courier) {
  if (offer.lp_cost <= 0) return std::nullopt;
  auto value = value_lp_offer(offer, prices, courier);
  if (!value) return std::nullopt;
  double profit = std::fmax(listing_profit(*value), instant_profit(*value));
  // Written negated so that a NaN profit is rejected too.
  if (!(profit > 0)) return std::nullopt;
  return LpOfferRating{profit / static_cast<double>(offer.lp_cost), position};
}

}  // namespace brelvix::domain
