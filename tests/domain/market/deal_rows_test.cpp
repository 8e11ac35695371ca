/*
 * Checks how an order book and its price history become deals. Instant rows buy cheap sells and
 * hand them to the best bid; underpriced rows buy sells well below the usual price and list them
 * again. Both kinds draw on one cap on units, with instant rows served first, so a change to one
 * can shift the quantities of the other. The helpers build small books and histories, and
 * expect_rows compares whole lists in order.
 */
#include "domain/market/deal_rows.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "market_fees.hpp"

namespace brelvix::domain {
namespace {

OrderBook book_of(double best_buy, int64_t best_buy_volume, std::vector<BookSell> sells) {
  OrderBook book;
  book.type_id = 34;
  book.best_buy = best_buy;
  book.best_buy_volume = best_buy_volume;
  book.buy_orders = 1;
  book.sells = std::move(sells);
  book.sell_orders = static_cast<int32_t>(book.sells.size());
  // Sells must be passed cheapest first, because the front one becomes the best sell without any
  // sorting.
  if (!book.sells.empty()) book.best_sell = book.sells.front().price;
  return book;
}

// A seven-day price of 0 stands for none, so the reference stays at the longer weighted price.
HistoryStats history(double daily_volume, double weighted, double weighted_7d = 0, int32_t days = 30) {
  HistoryStats stats;
  stats.avg_daily_volume = daily_volume;
  stats.weighted_price = weighted;
  stats.weighted_price_7d = weighted_7d;
  stats.days = days;
  return stats;
}

std::vector<DealRow> deals(const OrderBook& book, const HistoryStats& stats) {
  // 15 is the percentage below the reference at which a sell counts as underpriced, and 2 is the
  // number of days of trade that caps the units.
  return build_deal_rows(book, stats, BROKER, TAX, "Tritanium", 15, 2);
}

struct WantRow { std::string_view kind; double price; int64_t quantity; double exit_price; double weighted; };

void expect_rows(const std::vector<DealRow>& rows, std::vector<WantRow> want, const char* why) {
  // This has to be an ASSERT, since it leaves the function before the loop can index past the
  // shorter list. It does not end the calling test.
  ASSERT_EQ(rows.size(), want.size()) << why;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].kind, want[i].kind) << why << " row " << i;
    EXPECT_EQ(rows[i].price, want[i].price) << why << " row " << i;
    EXPECT_EQ(rows[i].quantity, want[i].quantity) << why << " row " << i;
    EXPECT_EQ(rows[i].exit_price, want[i].exit_price) << why << " row " << i;
    EXPECT_EQ(rows[i].weighted_price, want[i].weighted) << why << " row " << i;
    EXPECT_EQ(rows[i].name, "Tritanium") << why;
    EXPECT_EQ(rows[i].type_id, 34) << why;
  }
}

TEST(FindDealCandidates, BestSellUnderTheBidAfterTax) {
  struct Case { const char* why; OrderBook book; bool kept; };
  // A bid of 1000 leaves 925 after the 7.5% tax, and a sell must be strictly below that to earn
  // anything.
  const Case kCases[] = {
      {"924.99 under 925", book_of(1000, 5, {{924.99, 1}}), true},
      {"925 is not under 925", book_of(1000, 5, {{925, 1}}), false},
      {"no buy", book_of(0, 0, {{50, 1}}), false},
      {"no sell", book_of(1000, 5, {}), false},
      {"under the minimum price", book_of(105, 5, {{99, 1}}), false},
  };
  for (const Case& c : kCases) {
    OrderBooks books{{34, c.book}};
    EXPECT_EQ(find_deal_candidates(books, TAX, 100).size(), c.kept ? 1u : 0u) << c.why;
  }
}

TEST(BuildDealRows, TooLittleTradeOrHistoryGivesNothing) {
  const OrderBook book = book_of(1000, 100, {{900, 10}});
  EXPECT_TRUE(deals(book, history(1.9, 1000)).empty());
  EXPECT_TRUE(deals(book, history(NAN, 1000)).empty());
  EXPECT_TRUE(deals(book, history(10, 1000, 0, 14)).empty());
  EXPECT_TRUE(deals(book_of(1000, 100, {}), history(10, 1000)).empty());
  // Fifteen days of history are enough, where fourteen above were not.
  EXPECT_FALSE(deals(book, history(10, 1000, 0, 15)).empty());
}

TEST(BuildDealRows, InstantRowsTakeCheapSellsUpToTheCap) {
  struct Case { const char* why; OrderBook book; HistoryStats stats; std::vector<WantRow> want; };
  // The cap rounds down: 2.4 * 2 = 4.8 gives 4 units. With a reference of 1000 the underpriced
  // threshold is 850, so none of these sells adds a second kind of row.
  const Case kCases[] = {
      {"2.4 a day over 2 days caps at 4", book_of(1000, 100, {{900, 10}}), history(2.4, 1000),
       {{DEAL_INSTANT, 900, 4, 1000, 1000}}},
      {"the bid's own units cap it too", book_of(1000, 3, {{900, 10}}), history(10, 1000),
       {{DEAL_INSTANT, 900, 3, 1000, 1000}}},
      {"a bid without units leaves the cap", book_of(1000, 0, {{900, 30}}), history(10, 1000),
       {{DEAL_INSTANT, 900, 20, 1000, 1000}}},
      {"stops where the net bid no longer pays", book_of(1000, 100, {{900, 2}, {925, 5}}), history(10, 1000),
       {{DEAL_INSTANT, 900, 2, 1000, 1000}}},
      {"a sell without units is passed over", book_of(1000, 100, {{900, 0}, {910, 3}}), history(10, 1000),
       {{DEAL_INSTANT, 910, 3, 1000, 1000}}},
  };
  for (const Case& c : kCases) expect_rows(deals(c.book, c.stats), c.want, c.why);
}

TEST(BuildDealRows, UnderpricedRowsRelistUnderTheNextFairSell) {
  // Reference 1300, threshold 1105 (15 % under); relisting at one tick under the reference.
  struct Case { const char* why; OrderBook book; HistoryStats stats; std::vector<WantRow> want; };
  // In the first case the bid's 5 units take 3 and then 2 at 900; the 2 left at that price are not
  // listed again. A fair sell is one that is not under the threshold, and relisting goes one tick
  // below the first of them, or below the reference when there is none. Under a fair sell of 1106
  // that gives 1105 * 0.895, about 989, which does not cover the 1000 paid.
  const Case kCases[] = {
      {"instant prices are not offered again",
       book_of(1000, 5, {{900, 3}, {900, 4}, {1000, 2}}), history(10, 1300),
       {{DEAL_INSTANT, 900, 3, 1000, 1300}, {DEAL_INSTANT, 900, 2, 1000, 1300},
        {DEAL_UNDERPRICED, 1000, 2, 1299, 1300}}},
      {"relists one tick under the first fair sell", book_of(900, 0, {{1000, 5}, {1200, 5}}), history(10, 1300),
       {{DEAL_UNDERPRICED, 1000, 5, 1199, 1300}}},
      {"last week's lower price is the reference", book_of(900, 0, {{1000, 5}}), history(10, 1300, 1250),
       {{DEAL_UNDERPRICED, 1000, 5, 1249, 1250}}},
      {"100 listed under the threshold at 100 a day", book_of(900, 0, {{1000, 100}}), history(100, 1300),
       {{DEAL_UNDERPRICED, 1000, 100, 1299, 1300}}},
      {"120 listed under the threshold at 100 a day", book_of(900, 0, {{1000, 120}}), history(100, 1300), {}},
      {"relisting under a fair sell just over the threshold does not pay the fees",
       book_of(900, 0, {{1000, 5}, {1106, 5}}), history(10, 1300), {}},
  };
  for (const Case& c : kCases) expect_rows(deals(c.book, c.stats), c.want, c.why);
}

TEST(BuildDealRows, TheCapHoldsAcrossBothKinds) {
  // Half a day of 10 units: 5 in all.
  auto rows = build_deal_rows(book_of(1000, 0, {{900, 3}, {1000, 5}}), history(10, 1300), BROKER, TAX, "Tritanium",
                              15, 0.5);
  // The instant row uses 3 of the 5 units, so 2 of the 5 on offer at 1000 remain.
  expect_rows(rows, {{DEAL_INSTANT, 900, 3, 1000, 1300}, {DEAL_UNDERPRICED, 1000, 2, 1299, 1300}}, "cap 5");
}

TEST(BuildDealRows, ProfitsAfterTheFeesOfEachExit) {
  auto rows = deals(book_of(1000, 5, {{900, 5}, {1000, 2}}), history(10, 1300));
  ASSERT_EQ(rows.size(), 2u);
  // Selling to a bid pays the tax alone and earns 25 a unit. Relisting pays the broker as well,
  // 10.5% together, and earns 162.605.
  EXPECT_DOUBLE_EQ(rows[0].profit_per_unit, 1000 * 0.925 - 900);
  EXPECT_DOUBLE_EQ(rows[1].profit_per_unit, 1299 * 0.895 - 1000);
  EXPECT_EQ(rows[0].daily_volume, 10);
}

}  // namespace
}  // namespace brelvix::domain
