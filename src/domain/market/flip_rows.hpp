// Flips: buying through a buy order one tick above the best buy and relisting one tick
// under the best sell. Picks the books worth a look and prices each flip at realistic
// prices from its history, flagging bait (a book margin far above what history supports).
// Fees are the trader's broker fee and sales tax in percent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/market/market_history.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::domain {

struct FlipRow {
  std::string name;
  std::string category;  // may be empty
  int64_t type_id = 0;
  double buy_price = 0;  // one tick above the realistic buy, whole cents
  double sell_price = 0;  // one tick below the realistic sell, whole cents
  double profit_per_unit = 0;  // after broker fee on both orders and sales tax
  double margin_pct = 0;  // of a unit's cost including broker fee
  double current_margin_pct = 0;  // the same one tick inside the book as it stands
  double daily_volume = 0;
  double units_per_day = 0;
  double isk_per_day = 0;
  double trend_7d_pct = 0;
  double buy_share = 0;
  int32_t buy_orders = 0;
  int32_t sell_orders = 0;
  bool bait = false;
};

// Copies of the books whose flip one tick inside the book nets at least `min_margin_pct`,
// with a best sell of at least `min_price`; in the map's order.
std::vector<OrderBook> find_flip_candidates(const OrderBooks& books, double broker_pct, double sales_tax_pct,
                                            double min_margin_pct, double min_price);

// Nothing without trade or with fewer than 10 days of history, or when the realistic prices
// leave no profit. `share_cap` is the fraction of a day's volume one flip may take.
std::optional<FlipRow> build_flip_row(const OrderBook& book, const HistoryStats& stats, double broker_pct,
                                      double sales_tax_pct, double share_cap, std::string name,
                                      std::string category);

// Units a day one flip can expect to move: its share of the day's volume, but no more than
// an even split of each side's volume among the orders already there (a quotient that is not
// a number is passed over).
double flip_units_per_day(double share_fraction, double daily_volume, double buy_share, int32_t buy_orders,
                          int32_t sell_orders);

// The book margin is bait when it beats the realistic margin by more than 5 points and by
// more than half again.
bool is_bait(double current_margin_pct, double margin_pct);

// Units to buy for one flip order: `stock_days` of sales (a day less when the week fell 5 %
// or more, a day more when it rose 5 % or more), at least 1, at most half a day's volume when
// the volume is known, and within the budget when one applies. Below 1 means none.
int64_t size_flip_order(double units_per_day, double buy_price, bool has_budget, double budget,
                        double trend_7d_pct, double daily_volume, double stock_days);

}  // namespace brelvix::domain
