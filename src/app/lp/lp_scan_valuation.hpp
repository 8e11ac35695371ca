// The LP scan's valuation over what it read: which offers can be valued at all, the first
// ranking at the hub's current prices, the products whose sales are worth asking about, the
// final product prices and the valued offers of the result. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "app/lp/lp_store_reads.hpp"
#include "app/readmodel/gate_graph.hpp"
#include "domain/industry/industry_settings.hpp"
#include "domain/lp/lp_scan_result.hpp"
#include "domain/market/market_history.hpp"

namespace brelvix::app {

// Only the best-ranked products of the first pass have their hub sales asked.
inline constexpr size_t LP_PRODUCTS_CHECKED = 400;
inline constexpr double LP_SALES_DAYS = 7;

// Every product and required item of the offers, each once, first seen first.
std::vector<int64_t> lp_offer_types(const std::vector<domain::LpOffer>& offers);

// Drops the offers without an LP cost, without item facts for the product, or of blueprints.
void drop_unvaluable_lp_offers(std::vector<domain::LpOffer>& offers, const LpItemFactMap& facts);

// The hand-in station nearest the industry home by high-security jumps: the first of the
// nearest rows, a system outside `around_home` counting as unreachable; the first row without
// a home; none without rows.
const LpStationRow* nearest_lp_station(const std::vector<LpStationRow>& rows, bool has_home,
                                       const JumpDepths& around_home);

// The courier terms of an offer: its corporation's route to the hub, or none without one.
domain::CourierCosts lp_courier(const std::map<int64_t, domain::LpCorporation>& corporations,
                                const domain::IndustrySettings& settings, int64_t corporation_id);

// The positions of the offers worth redeeming, best ISK per LP first (stable).
std::vector<size_t> rank_lp_offers(const std::vector<domain::LpOffer>& offers, const domain::LpPriceBook& book,
                                   const std::map<int64_t, domain::LpCorporation>& corporations,
                                   const domain::IndustrySettings& settings);

// The products of the ranked offers, each once, at most LP_PRODUCTS_CHECKED.
std::vector<int64_t> lp_products_to_check(const std::vector<domain::LpOffer>& offers,
                                          const std::vector<size_t>& ranked);

using LpSales = std::unordered_map<int64_t, domain::HistoryStats>;

// Per checked product: the lower of the hub's sell price and its 30-day weighted price where
// both are above 0, else the one that is; none where neither is.
std::unordered_map<int64_t, double> final_lp_prices(const std::vector<int64_t>& products,
                                                    const std::unordered_map<int64_t, double>& sell_prices,
                                                    const LpSales& sales);

// What the final pass knows besides the offers.
struct LpValuationInputs {
  const domain::LpPriceBook& book;  // with the final product prices
  const std::map<int64_t, domain::LpCorporation>& corporations;
  const domain::IndustrySettings& settings;
  const LpItemFactMap& facts;
  const std::unordered_map<int64_t, double>& sell_prices;
  const LpSales& sales;
  const std::vector<domain::LpBalance>& balances;
};

// The ranked offers valued again at the final prices, those with some profit kept, ordered by
// listing profit per LP (stable).
std::vector<domain::ValuedLpOffer> value_lp_offers(const std::vector<domain::LpOffer>& offers,
                                                   const std::vector<size_t>& ranked,
                                                   const LpValuationInputs& inputs);

}  // namespace brelvix::app
