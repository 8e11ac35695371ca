// Staples are the items the player keeps on buy at the home hub and buys again and again.
// `staple_advice` turns what the staples evaluation gathered for one of them into its row:
// the prices a new buy order and a resale would take, the margin after fees, the change
// against what the pilots paid, the fills a day, the quantity to order, and a status with the
// sentence the staples tab shows and the staple alert sends. Also the rows' order, and the
// staples suggested from the pilots' own profitable trades.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "domain/finance/trade_lots.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/market_order.hpp"

namespace brelvix::domain {

inline constexpr std::string_view STAPLE_DUE = "due";
inline constexpr std::string_view STAPLE_BUYING = "buying";
inline constexpr std::string_view STAPLE_PAUSED = "paused";
inline constexpr std::string_view STAPLE_DUE_ADVICE = "Same deal as before: put a buy order up.";
// Staples are sized for three days of fills, taking at most half of a day's volume.
inline constexpr double STAPLE_STOCK_DAYS = 3;
inline constexpr double STAPLE_VOLUME_FRACTION = 0.5;

struct StapleRow {
  ItemTradeProfit paid;  // the pilots' trades of the type over the last 30 days
  std::optional<double> buy_price;  // one tick above the best competing buy
  std::optional<double> sell_price;  // one tick below the best competing sell
  std::optional<double> margin_pct;  // after broker fee and sales tax, with both prices
  std::optional<double> vs_paid_pct;  // the buy price against the average paid
  std::optional<double> trend_7d_pct;  // with a history summary
  std::string name;
  std::string status;  // STAPLE_DUE, STAPLE_BUYING or STAPLE_PAUSED
  std::string advice;
  int64_t type_id = 0;
  int64_t quantity = 0;  // 0 without a history summary
  double units_per_day = 0;
  double profit_per_day = 0;
  int64_t on_order = 0;  // units on the pilots' buy orders at the hub, as passed in
};

struct StapleMarket {
  int64_t type_id = 0;
  std::string name;
  ItemTradeProfit paid;
  // Every order of the type in the hub's region; only those at `station_id` and not in
  // `excluded` (the player's own and recently placed ones) compete.
  std::span<const MarketOrder> book;
  const std::unordered_set<int64_t>* excluded = nullptr;
  std::optional<HistoryStats> history;  // the 30-day summary
  double broker_pct = 0;
  double sales_tax_pct = 0;
  int64_t units_on_order = 0;
  double stock_days = STAPLE_STOCK_DAYS;
  double volume_fraction = STAPLE_VOLUME_FRACTION;
  int64_t station_id = 0;
};

StapleRow staple_advice(const StapleMarket& market);

// Decimal digits grouped by three with ",", "-" in front of a negative number.
std::string group_digits_advice(int64_t value);

// The traded types that made at least 1,000,000 ISK over sales, not staples yet, most
// profit first (ties in the map's order).
std::vector<int64_t> suggest_staples(const std::map<int64_t, ItemTradeProfit>& summary,
                                     const std::unordered_set<int64_t>& staples);

// Due rows first, then buying, then the rest; within one status the higher profit a day
// first, and rows that compare equal (or not at all) keep their order.
void order_staple_rows(std::vector<StapleRow>& rows);

}  // namespace brelvix::domain
