/*
 * Turns raw offers, item facts and prices into the valued offers of the result, in two passes. The
 * first rates the offers and gives their positions, best first; from these come the products whose
 * sales are looked up, and from the sales the final prices. The second pass walks the same
 * positions with the corrected prices and sorts what still pays. The positions are indices, so the
 * offer list must stay unchanged between the passes. Offers without an LP cost have to be dropped
 * beforehand, since the holders' redemptions are divided by it.
 */
#include "app/lp/lp_scan_valuation.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "base/numeric.hpp"
#include "domain/lp/lp_valuation.hpp"
#include "domain/market/market_numbers.hpp"

namespace brelvix::app {
namespace {

// Null for a missing key, which callers use to tell "unknown" from a stored 0. The pointer leads
// into the map and lasts only as long as that entry.
template <class Map>
const typename Map::mapped_type* find_in(const Map& map, int64_t key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

std::vector<domain::LpHolder> holders_of(const domain::LpOffer& offer, const std::vector<domain::LpBalance>& balances) {
  std::vector<domain::LpHolder> holders;
  for (const domain::LpBalance& balance : balances) {
    if (balance.corporation_id != offer.corporation_id) continue;
    // Whole redemptions by integer division: 25,000 points at a cost of 10,000 give 2. A pilot
    // with too few points stays in the list with 0. The cost must not be 0 here.
    holders.push_back({balance.pilot, balance.loyalty_points, balance.loyalty_points / offer.lp_cost});
  }
  // Largest balance first; equal balances keep the order in which the pilots were read.
  std::ranges::stable_sort(holders, std::greater{}, &domain::LpHolder::loyalty_points);
  return holders;
}

std::vector<domain::LpRequiredItem> inputs_of(const domain::LpOffer& offer, const LpValuationInputs& inputs) {
  std::vector<domain::LpRequiredItem> items;
  items.reserve(offer.required_items.size());
  for (const domain::LpRequiredType& required : offer.required_items) {
    const LpItemFacts* facts = find_in(inputs.facts, required.type_id);
    const double* price = find_in(inputs.sell_prices, required.type_id);
    // An item without facts shows its type id as its name, and one without a price shows 0. The
    // offer's value is worked out without this list, so that 0 doesn't lower its cost.
    items.push_back({facts ? facts->name : std::to_string(required.type_id), required.quantity, price ? *price : 0});
  }
  return items;
}

// Sort key of the final list; the guard keeps a cost below 1 from dividing.
double listing_profit_per_lp(const domain::ValuedLpOffer& offer) {
  return offer.lp_cost < 1 ? 0 : domain::listing_profit(offer.value) / static_cast<double>(offer.lp_cost);
}

}  // namespace

std::vector<int64_t> lp_offer_types(const std::vector<domain::LpOffer>& offers) {
  std::vector<int64_t> types;
  std::unordered_set<int64_t> seen;
  auto add = [&](int64_t type_id) {
    // The set decides, the vector keeps the order: an offer of type 5 needing 7 and 9, then one of
    // type 7 needing 5, give 5, 7, 9.
    if (seen.insert(type_id).second) types.push_back(type_id);
  };
  for (const domain::LpOffer& offer : offers) {
    add(offer.type_id);
    for (const domain::LpRequiredType& required : offer.required_items) add(required.type_id);
  }
  return types;
}

void drop_unvaluable_lp_offers(std::vector<domain::LpOffer>& offers, const LpItemFactMap& facts) {
  std::erase_if(offers, [&](const domain::LpOffer& offer) {
    const LpItemFacts* product = find_in(facts, offer.type_id);
    // Only the product's facts are required; an unknown hand-in item doesn't drop the offer.
    return offer.lp_cost <= 0 || !product || product->category == "Blueprint";
  });
}

const LpStationRow* nearest_lp_station(const std::vector<LpStationRow>& rows, bool has_home,
                                       const JumpDepths& around_home) {
  const LpStationRow* chosen = nullptr;
  int32_t nearest = std::numeric_limits<int32_t>::max();
  for (const LpStationRow& row : rows) {
    // Without a home every row is at distance 0, so the first one stays. With a home, rows at
    // unreachable, 6, 4 and 4 jumps end with the third. If all are unreachable, the first is still
    // chosen, since any station is better than none.
    int32_t distance = 0;
    if (has_home) {
      auto depth = around_home.find(row.system_id);
      distance = depth == around_home.end() ? std::numeric_limits<int32_t>::max() : depth->second;
    }
    // A later row wins only when strictly nearer.
    if (!chosen || distance < nearest) {
      chosen = &row;
      nearest = distance;
    }
  }
  return chosen;
}

domain::CourierCosts lp_courier(const std::map<int64_t, domain::LpCorporation>& corporations,
                                const domain::IndustrySettings& settings, int64_t corporation_id) {
  int32_t jumps = 0;
  if (const domain::LpCorporation* corporation = find_in(corporations, corporation_id)) {
    // Both a station and a route are needed; otherwise the courier costs are worked out for 0
    // jumps.
    if (corporation->station && corporation->hub_jumps) jumps = *corporation->hub_jumps;
  }
  domain::CourierCosts courier = domain::courier_costs(settings, jumps);
  // Clears the own rate per m³ whatever the settings say, for both passes alike.
  courier.own_per_m3 = 0;
  return courier;
}

std::vector<size_t> rank_lp_offers(const std::vector<domain::LpOffer>& offers, const domain::LpPriceBook& book,
                                   const std::map<int64_t, domain::LpCorporation>& corporations,
                                   const domain::IndustrySettings& settings) {
  std::vector<domain::LpOfferRating> ratings;
  for (size_t i = 0; i < offers.size(); ++i) {
    auto rating =
        domain::rate_lp_offer(i, offers[i], book, lp_courier(corporations, settings, offers[i].corporation_id));
    // An offer without a rating is gone for good: the second pass walks only the ranked positions,
    // so better final prices can't bring it back.
    if (rating) ratings.push_back(*rating);
  }
  std::ranges::stable_sort(ratings, [](const domain::LpOfferRating& a, const domain::LpOfferRating& b) {
    // The swapped arguments make the order descending.
    return domain::total_order_less(b.isk_per_lp, a.isk_per_lp);
  });
  std::vector<size_t> ranked;
  ranked.reserve(ratings.size());
  for (const domain::LpOfferRating& rating : ratings) ranked.push_back(rating.position);
  return ranked;
}

std::vector<int64_t> lp_products_to_check(const std::vector<domain::LpOffer>& offers,
                                          const std::vector<size_t>& ranked) {
  std::vector<int64_t> products;
  std::unordered_set<int64_t> seen;
  for (size_t position : ranked) {
    // The limit counts distinct products, not offers, so the ranked offers behind 400 products may
    // number more than 400.
    if (products.size() >= LP_PRODUCTS_CHECKED) break;
    if (seen.insert(offers[position].type_id).second) products.push_back(offers[position].type_id);
  }
  return products;
}

std::unordered_map<int64_t, double> final_lp_prices(const std::vector<int64_t>& products,
                                                    const std::unordered_map<int64_t, double>& sell_prices,
                                                    const LpSales& sales) {
  std::unordered_map<int64_t, double> prices;
  for (int64_t type_id : products) {
    const double* sell = find_in(sell_prices, type_id);
    const domain::HistoryStats* stats = find_in(sales, type_id);
    const double ask = sell && *sell > 0 ? *sell : 0;
    const double weighted = stats && stats->weighted_price > 0 ? stats->weighted_price : 0;
    // Taking the lower price keeps a lone high ask from lifting the value above what the item has
    // traded at: an ask of 120 and a weighted price of 100 give 100. With only one known, the
    // other is 0 and the maximum picks it: an ask of 120 without sales gives 120.
    if (ask > 0 && weighted > 0) {
      prices[type_id] = std::min(ask, weighted);
    } else if (ask > 0 || weighted > 0) {
      prices[type_id] = std::max(ask, weighted);
    }
  }
  return prices;
}

std::vector<domain::ValuedLpOffer> value_lp_offers(const std::vector<domain::LpOffer>& offers,
                                                   const std::vector<size_t>& ranked,
                                                   const LpValuationInputs& inputs) {
  std::vector<domain::ValuedLpOffer> valued;
  for (size_t position : ranked) {
    const domain::LpOffer& offer = offers[position];
    auto value = domain::value_lp_offer(offer, inputs.book,
                                        lp_courier(inputs.corporations, inputs.settings, offer.corporation_id));
    // Profit in either way of selling is enough to stay. Written as a negated "above 0", the test
    // also drops a profit that is not a number.
    if (!value || !(domain::listing_profit(*value) > 0 || domain::instant_profit(*value) > 0)) continue;
    domain::ValuedLpOffer entry;
    // Copies the offer's own fields into the base part of the entry; the lines below fill in the
    // rest.
    static_cast<domain::LpOffer&>(entry) = offer;
    const LpItemFacts* product = find_in(inputs.facts, offer.type_id);
    entry.name = product ? product->name : std::string();
    entry.category = product ? product->category : std::string();
    const domain::HistoryStats* stats = find_in(inputs.sales, offer.type_id);
    // A product whose sales were not looked up counts as selling 0 a day, which makes sellable 0
    // as well.
    entry.daily_volume = stats ? stats->avg_daily_volume : 0;
    entry.holders = holders_of(offer, inputs.balances);
    entry.inputs = inputs_of(offer, inputs);
    entry.value = *value;
    const double* price = find_in(inputs.book.product_prices, offer.type_id);
    entry.unit_price = price ? *price : 0;
    // Redemptions the hub can absorb in LP_SALES_DAYS at the pilot's share: a share of 0.1, 500
    // sold a day and 50 items per redemption give 0.1 × 500 × 7 / 50 = 7. Part redemptions are
    // rounded down, and a quantity below 1 counts as 1.
    entry.sellable = base::saturating_floor(inputs.settings.share * entry.daily_volume * LP_SALES_DAYS /
                                            static_cast<double>(std::max<int64_t>(offer.quantity, 1)));
    valued.push_back(std::move(entry));
  }
  // Sorted anew because the final prices can upset the first ranking. An offer kept only for its
  // instant profit has no listing profit and so falls behind those that have one.
  std::ranges::stable_sort(valued, [](const domain::ValuedLpOffer& a, const domain::ValuedLpOffer& b) {
    return domain::total_order_less(listing_profit_per_lp(b), listing_profit_per_lp(a));
  });
  return valued;
}

}  // namespace brelvix::app
