/*
 * Checks the steps that turn hub order books into scan results. Candidates are first thinned to
 * the busiest, then joined with history, names and categories to give two sorted lists: flips, and
 * deals on units listed too cheaply. Flip candidates can yield both kinds of row, while a second
 * list of books is considered for deals alone. The helpers build books and histories that pass by
 * default, so each test changes just the part it examines.
 */
#include "domain/market/flip_scan_steps.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

OrderBook book_with_orders(int64_t type_id, int32_t buys, int32_t sells) {
  OrderBook book;
  book.type_id = type_id;
  book.buy_orders = buys;
  book.sell_orders = sells;
  return book;
}

std::vector<int64_t> types_of(const std::vector<OrderBook>& books) {
  std::vector<int64_t> types;
  for (const OrderBook& book : books) types.push_back(book.type_id);
  return types;
}

TEST(FlipScanSteps, TheBusiestCandidatesWithTenOrdersOrMoreGoOn) {
  // Buy and sell orders are added together: 4 + 5 = 9 falls short, while 0 + 10 is enough even
  // without a buy order.
  std::vector<OrderBook> candidates{book_with_orders(1, 4, 5), book_with_orders(2, 5, 5), book_with_orders(3, 0, 10)};
  EXPECT_EQ(types_of(keep_busiest_candidates(candidates)), (std::vector<int64_t>{2, 3}));

  // 7,003 candidates over the cap: the busiest first, equal counts in the order they came.
  std::vector<OrderBook> many;
  // These 7,002 types tie at 10 orders, so only a stable ordering keeps them in sequence. Type 50,
  // added last with 50 orders, must move to the front.
  for (int64_t type = 100; type < 100 + 7002; ++type) many.push_back(book_with_orders(type, 5, 5));
  many.push_back(book_with_orders(50, 30, 20));
  std::vector<OrderBook> kept = keep_busiest_candidates(many);
  ASSERT_EQ(kept.size(), MAX_FLIP_CANDIDATES);
  EXPECT_EQ(kept.front().type_id, 50);
  EXPECT_EQ(kept[1].type_id, 100);
  // Type 50 takes one of 7,000 places and types 100 to 7098 the rest, so the last three to arrive
  // are dropped.
  EXPECT_EQ(kept.back().type_id, 100 + 6998);
}

TEST(FlipScanSteps, TopPricesAndOwnBuyTypesComeFromTheHubBooks) {
  OrderBooks books;
  // Only book 1 has a price on both sides; a best buy of 0 and an infinite best sell each leave a
  // book out.
  books[1].best_buy = 5;
  books[1].best_sell = 6;
  books[2].best_buy = 0;
  books[2].best_sell = 6;
  books[3].best_buy = 5;  // no sells: +infinity
  EXPECT_EQ(hub_prices_of(books), (std::unordered_map<int64_t, BestPrices>{{1, {5, 6}}}));

  auto order = [](int64_t id, int64_t type, bool buy, int64_t station) {
    MarketOrder o;
    o.order_id = id;
    o.type_id = type;
    o.is_buy_order = buy;
    o.location_id = station;
    return o;
  };
  // Each of the last three orders fails one condition: order 2 is a sell, order 3 is at another
  // station, and id 4 is not in the set passed below.
  std::vector<MarketOrder> orders{order(1, 34, true, 60003760), order(2, 35, false, 60003760),
                                  order(3, 36, true, 60008494), order(4, 37, true, 60003760)};
  EXPECT_EQ(own_buy_types(orders, {1, 2, 3}, 60003760), (std::unordered_set<int64_t>{34}));
}

// A book whose flip pays and which holds five underpriced units, with the history that
// supports both.
OrderBook tradeable_book(int64_t type_id) {
  OrderBook book = book_with_orders(type_id, 6, 6);
  book.best_buy = 100;
  book.best_buy_volume = 10;
  // Five units at 130 sit far below the next level of 199 and the average of 200, which makes them
  // a deal. The sell levels and the best sell are separate fields and must be set to match.
  book.sells = {{130, 5}, {199, 10}};
  book.best_sell = 130;
  return book;
}

HistoryStats steady_history(double daily_volume) {
  HistoryStats stats;
  stats.avg_daily_volume = daily_volume;
  stats.weighted_price = 200;
  stats.weighted_price_7d = 200;
  stats.median_high = 210;
  stats.median_low = 105;
  stats.days = 30;
  return stats;
}

TEST(FlipScanSteps, RowsComeFromCandidatesWithUsableHistory) {
  std::vector<OrderBook> flips{tradeable_book(34), tradeable_book(35), tradeable_book(36), tradeable_book(37)};
  std::vector<OrderBook> deals_only{tradeable_book(38)};
  // Type 36 has no entry at all, whereas type 37 has one that holds no statistics; both must be
  // passed over without a row.
  HistoryByType history{{34, steady_history(50)}, {35, steady_history(0)}, {37, std::nullopt}, {38, steady_history(50)}};
  ScanRows rows = build_scan_rows(flips, deals_only, history, {{34, "Tritanium"}}, {{34, "Material"}}, 3, 7.5);

  ASSERT_EQ(rows.flips.size(), 1u) << "no volume, no history and empty history give no flip";
  EXPECT_EQ(rows.flips[0].type_id, 34);
  EXPECT_EQ(rows.flips[0].name, "Tritanium");
  EXPECT_EQ(rows.flips[0].category, "Material");
  // Types 34 and 38 have identical books and histories, so their deals earn the same, and the one
  // from the flip candidates is expected first.
  ASSERT_EQ(rows.deals.size(), 2u);
  EXPECT_EQ(rows.deals[0].name, "Tritanium");
  EXPECT_EQ(rows.deals[1].name, "38") << "an unnamed type shows its id";
  EXPECT_EQ(types_of(deal_only_candidates({tradeable_book(34), tradeable_book(38)}, flips)),
            (std::vector<int64_t>{38}));
}

TEST(FlipScanSteps, RowsAreSortedByWhatTheyEarn) {
  std::vector<OrderBook> flips{tradeable_book(1), tradeable_book(2)};
  flips[1].sells = {{120, 50}, {199, 10}};
  flips[1].best_sell = 120;
  // Type 2 earns less per unit, since it sells under 120 rather than 130, but ten times the daily
  // volume puts its flip first.
  HistoryByType history{{1, steady_history(50)}, {2, steady_history(500)}};
  ScanRows rows = build_scan_rows(flips, {}, history, {}, {}, 3, 7.5);
  ASSERT_EQ(rows.flips.size(), 2u);
  EXPECT_GE(rows.flips[0].isk_per_day, rows.flips[1].isk_per_day);
  EXPECT_EQ(rows.flips[0].type_id, 2);
  ASSERT_GE(rows.deals.size(), 2u);
  EXPECT_EQ(rows.deals[0].type_id, 2) << "fifty units at 120 earn more than five at 130";
}

}  // namespace
}  // namespace brelvix::domain
