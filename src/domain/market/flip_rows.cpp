/*
 * Prices station flips from order books and trade history in two passes. A cheap screen keeps the
 * books whose margin, as they stand, clears a minimum. Each survivor is then repriced at levels
 * its history supports, with the daily volume, the bait flag and both margins worked out for its
 * row. Order sizing is a separate last step that takes plain numbers, so it can run later with a
 * wallet budget. No function keeps state between calls.
 */
#include "domain/market/flip_rows.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "domain/market/market_numbers.hpp"
#include "domain/market/order_fees.hpp"
#include "domain/market/price_tick.hpp"

namespace brelvix::domain {
namespace {

// Net margin in percent of buying at `buy` through a buy order and selling at `sell`
// through a sell order.
double flip_margin_pct(double buy, double sell, double broker_pct, double sales_tax_pct) {
  double cost = buy_order_cost(buy, broker_pct);
  return (sell_order_net(sell, broker_pct, sales_tax_pct) - cost) / cost * 100;
}

}  // namespace

std::vector<OrderBook> find_flip_candidates(const OrderBooks& books, double broker_pct, double sales_tax_pct,
                                            double min_margin_pct, double min_price) {
  std::vector<OrderBook> candidates;
  for (const auto& [type_id, book] : books) {
    // The whole condition is negated so that a NaN price fails a comparison and skips the book.
    // Requiring the best buy to be under the best sell also drops crossed books.
    if (!(book.best_buy > 0 && book.best_buy < book.best_sell && std::isfinite(book.best_sell) &&
          book.best_sell >= min_price)) {
      continue;
    }
    // Tests the margin the player would get by outbidding and undercutting by one tick, so a
    // spread only a few ticks wide can fail here.
    double margin = flip_margin_pct(one_tick_above(book.best_buy), one_tick_below(book.best_sell), broker_pct,
                                    sales_tax_pct);
    if (margin >= min_margin_pct) candidates.push_back(book);
  }
  return candidates;
}

std::optional<FlipRow> build_flip_row(const OrderBook& book, const HistoryStats& stats, double broker_pct,
                                      double sales_tax_pct, double share_cap, std::string name,
                                      std::string category) {
  // Written as a negated comparison so a NaN volume is refused along with zero.
  if (!(stats.avg_daily_volume > 0) || stats.days < 10) return std::nullopt;

  // A best buy far under what the item has traded at is a lowball nobody fills against;
  // and the book's best sell is only reachable when history supports it.
  double low = smaller_of(stats.median_low, stats.weighted_price);
  // With low at 100, a best buy of 85 is under 90 and is replaced by 100, while a best buy of 95
  // stands.
  double realistic_buy = book.best_buy < 0.9 * low ? low : book.best_buy;
  // The higher of the two history prices caps the sell: with high at 120, a best sell of 150
  // becomes 120 and one of 110 stays.
  double high = larger_of(stats.weighted_price, stats.median_high);
  double realistic_sell = smaller_of(book.best_sell, high);
  if (!(realistic_buy < realistic_sell)) return std::nullopt;

  FlipRow row;
  row.buy_price = one_tick_above(realistic_buy);
  row.sell_price = one_tick_below(realistic_sell);
  double cost = buy_order_cost(row.buy_price, broker_pct);
  row.profit_per_unit = sell_order_net(row.sell_price, broker_pct, sales_tax_pct) - cost;
  // The earlier price check is not enough, because the two ticks and the fees can still use up a
  // narrow gap.
  if (!(row.profit_per_unit > 0)) return std::nullopt;

  row.name = std::move(name);
  row.category = std::move(category);
  row.type_id = book.type_id;
  row.margin_pct = row.profit_per_unit / cost * 100;
  // Uses the raw book prices where margin_pct uses the realistic ones; is_bait compares the two.
  row.current_margin_pct =
      flip_margin_pct(one_tick_above(book.best_buy), one_tick_below(book.best_sell), broker_pct, sales_tax_pct);
  row.daily_volume = stats.avg_daily_volume;
  row.units_per_day =
      flip_units_per_day(share_cap, stats.avg_daily_volume, stats.buy_share, book.buy_orders, book.sell_orders);
  row.isk_per_day = row.profit_per_unit * row.units_per_day;
  row.trend_7d_pct = stats.trend_7d_pct;
  row.buy_share = stats.buy_share;
  row.buy_orders = book.buy_orders;
  row.sell_orders = book.sell_orders;
  row.bait = is_bait(row.current_margin_pct, row.margin_pct);
  return row;
}

double flip_units_per_day(double share_fraction, double daily_volume, double buy_share, int32_t buy_orders,
                          int32_t sell_orders) {
  // Counted in doubles: one more than the largest 32-bit count must not overflow.
  double buy_side = buy_share * daily_volume / (static_cast<double>(buy_orders) + 1);
  // With a share of 0.1, volume 1000, buy share 0.4, 9 buy and 4 sell orders, the share allows
  // 100, the buy side 400 / 10 = 40 and the sell side 600 / 5 = 120, so the result is 40.
  double sell_side = (1 - buy_share) * daily_volume / (static_cast<double>(sell_orders) + 1);
  return smaller_of(smaller_of(share_fraction * daily_volume, buy_side), sell_side);
}

bool is_bait(double current_margin_pct, double margin_pct) {
  // Both tests must hold: 30 against 12 is bait (18 points more, and above 18), but 40 against 30
  // is not, since 40 is under 45.
  return current_margin_pct - margin_pct > 5 && current_margin_pct > 1.5 * margin_pct;
}

int64_t size_flip_order(double units_per_day, double buy_price, bool has_budget, double budget,
                        double trend_7d_pct, double daily_volume, double stock_days) {
  // For example, 10 units a day, 3 stock days and a trend of 6 give 4 days and 40 units; a daily
  // volume of 60 cuts that to 30, and a budget of 1000 at a price of 50 to 20.
  double days = stock_days;
  if (trend_7d_pct <= -5) {
    days = larger_of(days - 1, 1);
  } else if (trend_7d_pct >= 5) {
    days += 1;
  }
  int64_t units = std::max<int64_t>(base::saturating_i64(std::ceil(units_per_day * days)), 1);
  // A volume of 0 stands for unknown and sets no cap. The inner floor of 1 keeps a volume of 1
  // from capping the order at zero.
  if (daily_volume != 0) {
    // Never more than half a day's trade.
    units = std::min(units, base::saturating_i64(std::trunc(larger_of(daily_volume * 0.5, 1))));
  }
  // Runs after the minimum of one unit, so a budget of 40 at a price of 50 gives 0; callers must
  // handle that result.
  if (buy_price > 0 && has_budget) units = std::min(units, base::saturating_i64(std::floor(budget / buy_price)));
  return units;
}

}  // namespace brelvix::domain
