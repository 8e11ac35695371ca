// The pure steps of the flip scan between the region's orders and its rows: which of the
// hub's types go on to the history step, the hub's top prices, the types the player is
// buying, and the rows built from each candidate's history. Fees are the trader's broker fee
// and sales tax in percent.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/market/deal_rows.hpp"
#include "domain/market/flip_rows.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::domain {

// A thinner market gives no dependable sales figures; the cap bounds the history step.
inline constexpr int32_t MIN_FLIP_CANDIDATE_ORDERS = 10;
inline constexpr size_t MAX_FLIP_CANDIDATES = 7000;
// The flip scan's fixed choices: the least margin and price a flip candidate needs, the part
// of a day's volume one flip may take, and what counts as a deal.
inline constexpr double FLIP_MIN_MARGIN_PCT = 3;
inline constexpr double FLIP_MIN_PRICE = 100;
inline constexpr double FLIP_SHARE_CAP = 0.1;
inline constexpr double DEAL_DISCOUNT_PCT = 15;
inline constexpr double DEAL_CAP_DAYS = 2;

// Those with at least MIN_FLIP_CANDIDATE_ORDERS orders, the busiest first (ties keep their
// order), at most MAX_FLIP_CANDIDATES of them.
std::vector<OrderBook> keep_busiest_candidates(std::vector<OrderBook> candidates);

// The deal candidates whose type is not among the flip candidates.
std::vector<OrderBook> deal_only_candidates(std::vector<OrderBook> deals, std::span<const OrderBook> flips);

// Every book with a best buy above 0 and a finite best sell.
std::unordered_map<int64_t, BestPrices> hub_prices_of(const OrderBooks& books);

// Types on which one of `mine` is a buy order at the station.
std::unordered_set<int64_t> own_buy_types(std::span<const MarketOrder> orders, const std::unordered_set<int64_t>& mine,
                                          int64_t station_id);

// What the history step found of each type: absent or empty when there was no usable history.
using HistoryByType = std::unordered_map<int64_t, std::optional<HistoryStats>>;

struct ScanRows {
  std::vector<FlipRow> flips;  // most ISK a day first
  std::vector<DealRow> deals;  // most profit in all first
};

// The flip candidates with trade give a flip row and their deal rows; the deal-only ones their
// deal rows, whatever their volume. Names fall back to the decimal type id; categories to "".
ScanRows build_scan_rows(std::span<const OrderBook> flips, std::span<const OrderBook> deals_only,
                         const HistoryByType& history, const std::map<int64_t, std::string>& names,
                         const std::map<int64_t, std::string>& categories, double broker_pct, double sales_tax_pct);

}  // namespace brelvix::domain
