// The arithmetic of the LP store: what one redemption of an offer yields at the market hub after
// the trader's fees, the items and ISK the store asks for and the courier trips between the
// corporation's station and the hub, and how offers rate by ISK earned per loyalty point.
// The LP scan values every offer with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "domain/industry/industry_settings.hpp"

namespace brelvix::domain {

struct LpRequiredType {
  int64_t type_id = 0;
  int64_t quantity = 0;
};

struct LpOffer {
  int64_t offer_id = 0;
  int64_t corporation_id = 0;
  int64_t type_id = 0;
  int64_t quantity = 1;  // units per redemption
  int64_t lp_cost = 0;
  double isk_cost = 0;
  std::vector<LpRequiredType> required_items;  // handed in per redemption, in the store's order
};

// The hub's figures for one scan. Price maps hold only positive ISK per unit.
struct LpPriceBook {
  std::unordered_map<int64_t, double> product_prices;  // selling by listing an order
  std::unordered_map<int64_t, double> instant_prices;  // the best buy order
  std::unordered_map<int64_t, double> input_prices;    // buying a required item
  std::unordered_map<int64_t, double> volumes;         // m³ per unit, ships packaged
  double listing_fee = 0;                              // (broker fee % + sales tax %) / 100
  double instant_fee = 0;                              // sales tax % / 100
};

// One redemption, all in ISK.
struct LpOfferValue {
  double isk_cost = 0;
  double inputs_cost = 0;
  double courier_cost = 0;
  double listing_revenue = 0;
  double instant_revenue = 0;  // 0 when the hub has no buy order
};

double listing_profit(const LpOfferValue& value);
double instant_profit(const LpOfferValue& value);

// Nothing when the product or a required item has no price at the hub. The courier's
// `own_per_m3` is not used: the store's station is reached by contract only.
std::optional<LpOfferValue> value_lp_offer(const LpOffer& offer, const LpPriceBook& prices,
                                           const CourierCosts& courier);

struct LpOfferRating {
  double isk_per_lp = 0;
  size_t position = 0;  // the offer's place in the caller's list
};

// The better of the listing and the instant profit per LP, for an offer worth redeeming (some
// profit above 0 and an LP cost above 0); else nothing.
std::optional<LpOfferRating> rate_lp_offer(size_t position, const LpOffer& offer,
                                           const LpPriceBook& prices, const CourierCosts& courier);

}  // namespace brelvix::domain
