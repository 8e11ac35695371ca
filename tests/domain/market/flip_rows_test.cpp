/*
 * Checks the arithmetic of flipping goods on one market: which order books are worth trading, at
 * what prices, how many units move in a day and how large an order to place. The tests build small
 * books and histories by hand and compare the results with figures worked out from a broker fee of
 * 3 % and a tax of 7.5 %. A listed sale therefore keeps 0.895 of its price, and a listed purchase
 * costs 1.03 of it.
 */
#include "domain/market/flip_rows.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "market_fees.hpp"

namespace brelvix::domain {
namespace {

// An infinite best sell stands for an empty sell side: the sell fields keep their defaults and no
// price level is added. A best buy of 0 or NaN gives a buy volume of 0, since neither compares
// greater than 0.
OrderBook book_of(int64_t type_id, double best_buy, double best_sell, int32_t buy_orders = 4,
                  int32_t sell_orders = 9) {
  OrderBook book;
  book.type_id = type_id;
  book.best_buy = best_buy;
  book.best_buy_volume = best_buy > 0 ? 50 : 0;
  book.buy_orders = buy_orders;
  if (std::isfinite(best_sell)) {
    book.best_sell = best_sell;
    book.sells = {{best_sell, 10}};
    book.sell_orders = sell_orders;
  }
  return book;
}

HistoryStats median_history(double weighted, double median_low, double median_high, int32_t days = 30) {
  HistoryStats stats;
  stats.avg_daily_volume = 1000;
  stats.weighted_price = weighted;
  stats.median_low = median_low;
  stats.median_high = median_high;
  stats.buy_share = 0.5;
  stats.days = days;
  return stats;
}

TEST(FindFlipCandidates, KeepsBooksWhoseSpreadPaysTheFees) {
  struct Case { const char* why; OrderBook book; bool kept; };
  const double inf = std::numeric_limits<double>::infinity();
  // One tick inside the second book means buying at 1001 and selling at 1099, which nets 983.6 on
  // a cost of 1031.03, the -4.6 % of its label. The book from 50 to 99.99 would pay well after
  // fees, so what rules it out is the minimum price of 100.
  const Case kCases[] = {
      {"30 % spread", book_of(1, 100, 150), true},
      {"fees eat the spread (margin -4.6 %)", book_of(2, 1000, 1100), false},
      {"no buy orders", book_of(3, 0, 150), false},
      {"no sell orders", book_of(4, 100, inf), false},
      {"under the minimum price", book_of(5, 50, 99.99), false},
      {"crossed book", book_of(6, 150, 100), false},
      {"not a number", book_of(7, NAN, 150), false},
  };
  for (const Case& c : kCases) {
    // With one book per map, the size of the result is the verdict on that book alone.
    OrderBooks books{{c.book.type_id, c.book}};
    auto found = find_flip_candidates(books, BROKER, TAX, 3, 100);
    EXPECT_EQ(found.size(), c.kept ? 1u : 0u) << c.why;
  }
}

TEST(FindFlipCandidates, GivesCopiesOfEveryPassingBook) {
  OrderBooks books{{1, book_of(1, 100, 150)}, {2, book_of(2, 1000, 1100)}, {3, book_of(3, 200, 300)}};
  auto found = find_flip_candidates(books, BROKER, TAX, 3, 100);
  std::vector<int64_t> types;
  for (const OrderBook& book : found) types.push_back(book.type_id);
  // Sorting keeps the check independent of the order in which the map is walked.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(found[0].sells.size(), 1u);
}

TEST(BuildFlipRow, PricesAFlipOneTickInsideTheBook) {
  // History moves neither price here. The lower of median low and weighted price, 98, is under the
  // best buy, and the higher of median high and weighted price, 152, is over the best sell.
  auto row = build_flip_row(book_of(34, 100, 150), median_history(125, 98, 152), BROKER, TAX, 0.1, "Tritanium",
                            "Material");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, "Tritanium");
  EXPECT_EQ(row->category, "Material");
  EXPECT_EQ(row->type_id, 34);
  EXPECT_EQ(row->buy_price, 100.1);
  EXPECT_EQ(row->sell_price, 149.9);
  // The purchase costs 103.103 with the broker fee and the sale keeps 134.1605, so a unit earns
  // about 31.06, a margin near 30.1 %.
  const double cost = 100.1 * 1.03;
  EXPECT_DOUBLE_EQ(row->profit_per_unit, 149.9 * 0.895 - cost);
  EXPECT_DOUBLE_EQ(row->margin_pct, row->profit_per_unit / cost * 100);
  // The current margin comes from the quoted book and the other from prices adjusted by history;
  // they agree because history changed nothing, so the row is no bait.
  EXPECT_DOUBLE_EQ(row->current_margin_pct, row->margin_pct);
  EXPECT_EQ(row->daily_volume, 1000);
  // Ten sell orders share half the volume: 50 a day, under the 10 % share cap of 100.
  EXPECT_DOUBLE_EQ(row->units_per_day, 50);
  EXPECT_DOUBLE_EQ(row->isk_per_day, row->profit_per_unit * 50);
  EXPECT_EQ(row->buy_orders, 4);
  EXPECT_EQ(row->sell_orders, 9);
  EXPECT_FALSE(row->bait);
}

TEST(BuildFlipRow, RealisticPricesFollowHistory) {
  // A lowball best buy is replaced by the lower of median low and weighted price.
  auto row = build_flip_row(book_of(34, 50, 150), median_history(125, 98, 152), BROKER, TAX, 0.1, "", "");
  ASSERT_TRUE(row);
  // The bid goes one tick over 98, and the tick shrinks with the price: 0.01 here, 0.1 for the bid
  // over 125 below.
  EXPECT_EQ(row->buy_price, 98.01);
  // A median low that is not a number leaves the weighted price.
  row = build_flip_row(book_of(34, 50, 150), median_history(125, NAN, 152), BROKER, TAX, 0.1, "", "");
  EXPECT_EQ(row->buy_price, 125.1);
  // A best sell above what history supports is capped by the weighted price or median high.
  row = build_flip_row(book_of(34, 100, 150), median_history(120, 98, 110), BROKER, TAX, 0.1, "", "");
  // The cap is 120, the higher of 120 and 110, less one tick. That sale nets 107.31 on a cost of
  // 103.10, about 4.1 %, while the quoted book promises about 30.1 %.
  EXPECT_EQ(row->sell_price, 119.9);
  EXPECT_TRUE(row->bait) << row->current_margin_pct << " against " << row->margin_pct;
}

TEST(BuildFlipRow, NothingWithoutEnoughHistoryOrProfit) {
  struct Case { const char* why; OrderBook book; HistoryStats stats; bool row; };
  HistoryStats no_volume = median_history(125, 98, 152);
  no_volume.avg_daily_volume = 0;
  // Ten days is the shortest history that gives a row. In the fourth case history caps the sale
  // near 95, under the bid of 100.1, so the flip would lose money.
  const Case kCases[] = {
      {"9 days", book_of(34, 100, 150), median_history(125, 98, 152, 9), false},
      {"10 days", book_of(34, 100, 150), median_history(125, 98, 152, 10), true},
      {"no volume", book_of(34, 100, 150), no_volume, false},
      {"history under the best buy", book_of(34, 100, 150), median_history(90, 85, 95), false},
      {"spread under the fees", book_of(34, 100, 101), median_history(100, 99, 102), false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(build_flip_row(c.book, c.stats, BROKER, TAX, 0.1, "", "").has_value(), c.row) << c.why;
  }
}

TEST(FlipUnitsPerDay, TheSmallestOfShareAndEachSidesSplit) {
  // The share cap is 0.1 × 1000 = 100. A buy share of 0.05 leaves 50 units on the buy side, which
  // is less.
  EXPECT_DOUBLE_EQ(flip_units_per_day(0.1, 1000, 0.5, 0, 0), 100);
  EXPECT_DOUBLE_EQ(flip_units_per_day(0.1, 1000, 0.05, 0, 0), 50);
  // Each side is split among its orders plus the new one: 900 / 4 = 225 for buys and 100 / 1 for
  // sells.
  EXPECT_DOUBLE_EQ(flip_units_per_day(0.1, 1000, 0.9, 3, 0), 100);
  // A share that is not a number drops out of the minimum, leaving 500 / 5 = 100 and 500 / 10 =
  // 50.
  EXPECT_DOUBLE_EQ(flip_units_per_day(NAN, 1000, 0.5, 4, 9), 50);
  // Adding the trader's own order to INT32_MAX must happen in a wider type than int32_t, or the
  // count would overflow.
  EXPECT_DOUBLE_EQ(flip_units_per_day(1, 1000, 0.5, INT32_MAX, 0), 500.0 / 2147483648.0);
}

TEST(IsBait, FarAboveTheRealisticMargin) {
  struct Case { double current; double realistic; bool bait; };
  // 16 against 10 and 20 against 14 are both six points apart, yet only the first is bait, so the
  // gap alone does not decide. The ratios are 1.6 and about 1.43.
  constexpr Case kCases[] = {{30, 10, true}, {14, 10, false}, {16, 10, true},  {20, 14, false},
                             {NAN, 10, false}, {10, 10, false}};
  for (auto c : kCases) EXPECT_EQ(is_bait(c.current, c.realistic), c.bait) << c.current << " vs " << c.realistic;
}

TEST(SizeFlipOrder, StockDaysOfSalesWithinVolumeAndBudget) {
  struct Case { const char* why; double per_day; double price; bool has_budget; double budget; double trend;
                double volume; double stock_days; int64_t want; };
  constexpr double huge = 1e300;
  // The trend shifts the stock days by one: 3 days become 2 at -5 % or lower and 4 at 5 % or
  // higher, but never fall under 1. A daily volume of 0 sets no cap. The budget comes after the
  // minimum of one unit, so 100 against a price of 300 gives 0. Results beyond int64_t must be
  // clamped before conversion, because casting such a double is undefined.
  const Case kCases[] = {
      {"falling 6 %", 3, 300, false, 0, -6, 0, 3, 6},
      {"falling 5 %", 3, 300, false, 0, -5, 0, 3, 6},
      {"rising 4.9 %", 3, 300, false, 0, 4.9, 0, 3, 9},
      {"rising 5 %", 3, 300, false, 0, 5, 0, 3, 12},
      {"trend not a number", 3, 300, false, 0, NAN, 0, 3, 9},
      {"falling with one stock day", 3, 300, false, 0, -6, 0, 1, 3},
      {"half of 10 a day", 3, 300, false, 0, 0, 10, 3, 5},
      {"half of 1 a day is still 1", 3, 300, false, 0, 0, 1, 3, 1},
      {"budget for 3", 3, 300, true, 1000, 0, 0, 3, 3},
      {"budget for none", 3, 300, true, 100, 0, 0, 3, 0},
      {"budget without a price", 3, 0, true, 100, 0, 0, 3, 9},
      {"at least 1", 0, 300, false, 0, 0, 0, 3, 1},
      {"units not a number", NAN, 300, false, 0, 0, 0, 3, 1},
      {"saturates", huge, 300, false, 0, 0, 0, 3, INT64_MAX},
      {"huge budget", 3, 300, true, huge, 0, 0, 3, 9},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(size_flip_order(c.per_day, c.price, c.has_budget, c.budget, c.trend, c.volume, c.stock_days), c.want)
        << c.why;
  }
}

}  // namespace
}  // namespace brelvix::domain
