/*
 * Checks how sales are matched to earlier purchases to find their cost. The two helpers build
 * transaction rows, which finance_match_lots turns into one result for each sale, in the order of
 * the sales. finance_type_lots covers units that no purchase matched from finished industry jobs,
 * and finance_trade_profit sums a period by type. Rows in a test depend on each other, because a
 * sale uses up units that later sales can no longer take.
 */
#include "domain/finance/trade_lots.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t kA = 1, kB = 2, kItem = 34;

// The type comes last here so that it can default, but third in the row. Pilot, type and quantity
// are all int64_t, so swapping two of them would still compile.
TransactionRow buy(const char* date, int64_t pilot, int64_t quantity, double price, int64_t type = kItem) {
  return {date, pilot, type, quantity, price, true};
}
TransactionRow sell(const char* date, int64_t pilot, int64_t quantity, double price, int64_t type = kItem) {
  return {date, pilot, type, quantity, price, false};
}

TEST(FinanceMatchLots, UsesTheSellersOwnLotsBeforeOtherPilotsOldest) {
  std::vector<TransactionRow> txs = {buy("2024-05-01T10:00:00Z", kB, 10, 90), buy("2024-05-02T10:00:00Z", kA, 10, 100),
                                     sell("2024-05-03T10:00:00Z", kA, 15, 120),
                                     sell("2024-05-04T10:00:00Z", kA, 5, 130), sell("2024-05-04T11:00:00Z", kA, 1, 130)};
  auto sales = finance_match_lots(txs);
  ASSERT_EQ(sales.size(), 3u);
  // A's own 10 units at 100 go first, then 5 of B's at 90, although B bought earlier: 1000 + 450 =
  // 1450, and 15 * 120 - 1450 = 350.
  EXPECT_DOUBLE_EQ(sales[0].cost, 1450);
  EXPECT_DOUBLE_EQ(sales[0].profit, 350);
  EXPECT_EQ(sales[0].unmatched, 0);
  // What is left of B's lot covers the next sale exactly, then nothing is left.
  EXPECT_DOUBLE_EQ(sales[1].cost, 450);
  EXPECT_EQ(sales[1].unmatched, 0);
  EXPECT_DOUBLE_EQ(sales[2].cost, 0);
  EXPECT_EQ(sales[2].unmatched, 1);
  // With no lot left, the whole price counts as profit here, whereas finance_trade_profit leaves
  // unmatched units out.
  EXPECT_DOUBLE_EQ(sales[2].profit, 130);
}

TEST(FinanceMatchLots, FallsBackLotByLotToWhicheverPilotBoughtEarliest) {
  // C's second lot is newer than B's first, so after C's first lot the sale moves to B.
  constexpr int64_t kC = 3;
  std::vector<TransactionRow> txs = {buy("2024-05-01", kC, 2, 10), buy("2024-05-02", kB, 2, 20),
                                     buy("2024-05-03", kC, 2, 30), sell("2024-05-04", kA, 4, 50)};
  auto sales = finance_match_lots(txs);
  ASSERT_EQ(sales.size(), 1u);
  // Staying with C for its second lot would cost 2 * 10 + 2 * 30 = 80 instead of 60.
  EXPECT_DOUBLE_EQ(sales[0].cost, 2 * 10 + 2 * 20);
}

TEST(FinanceMatchLots, KeepsTypesApartAndSkipsEmptySales) {
  std::vector<TransactionRow> txs = {buy("2024-05-01", kA, 5, 10, 1), buy("2024-05-01", kA, 0, 99),
                                     sell("2024-05-02", kA, 3, 20), sell("2024-05-02", kA, 0, 20, 1),
                                     sell("2024-05-03", kA, 2, 20, 1)};
  auto sales = finance_match_lots(txs);
  // A sale of 0 units still gets its own entry, so results keep their places.
  ASSERT_EQ(sales.size(), 3u);
  EXPECT_EQ(sales[0].unmatched, 3) << "a purchase of another type or of no units gives no cost basis";
  EXPECT_DOUBLE_EQ(sales[1].cost, 0);
  EXPECT_EQ(sales[1].unmatched, 0);
  EXPECT_DOUBLE_EQ(sales[2].cost, 20) << "the empty sale used up nothing";
}

TEST(FinanceTypeLots, CreditsOnlyUnmatchedUnitsFromJobsFinishedByTheSaleDay) {
  std::vector<MatchedSale> sales = {
      {"2024-05-02T09:00:00Z", kA, kItem, 4, 100, 400, 0, 4},
      {"2024-05-03T09:00:00Z", kA, kItem, 6, 100, 600, 0, 6},
      {"2024-05-03T09:00:00Z", kA, 99, 1, 100, 100, 0, 1},
      {"2024-05-04T09:00:00Z", kA, kItem, 5, 100, 300, 200, 3},
  };
  std::vector<IndustryJobRow> jobs = {
      {kItem, "2024-05-03T23:00:00Z", 5, 250},  // finished after the first sale, on the day of the second
      {kItem, "2024-05-01T12:00:00Z", 2, 40},
      {kItem, "2024-05-04T01:00:00Z", 0, 10},
      {kItem, "2024-05-04T02:00:00Z", 10, 100},
  };
  auto credited = finance_type_lots(sales, jobs);
  ASSERT_EQ(credited.size(), 4u);
  EXPECT_EQ(credited[0], (std::pair<int64_t, double>{2, 40}));
  EXPECT_EQ(credited[1], (std::pair<int64_t, double>{5, 250}));
  EXPECT_EQ(credited[2], (std::pair<int64_t, double>{0, 0}));
  // The job of 10 units cost 100, so 3 units take 30 of it; the job of 0 units is passed over.
  EXPECT_EQ(credited[3], (std::pair<int64_t, double>{3, 30}));
}

TEST(FinanceTradeProfit, CountsThePeriodButTakesCostFromOlderPurchases) {
  // The April sale lies before the period but still takes 2 of the 10 units, which leaves 8 for
  // the sale in May.
  std::vector<TransactionRow> txs = {buy("2024-04-01T00:00:00Z", kA, 10, 50), sell("2024-04-15T00:00:00Z", kA, 2, 60),
                                     sell("2024-05-02T00:00:00Z", kA, 10, 70), buy("2024-05-03T00:00:00Z", kB, 4, 80, 7),
                                     buy("2024-05-03T00:00:00Z", kB, 6, 90, 7)};
  auto items = finance_trade_profit(txs, "2024-05-01");
  ASSERT_EQ(items.size(), 2u);
  const ItemTradeProfit& sold = items.at(kItem);
  EXPECT_FALSE(sold.avg_buy_price.has_value());
  EXPECT_EQ(sold.bought_units, 0);
  EXPECT_EQ(sold.sold_units, 10);
  EXPECT_EQ(sold.sells, 1);
  EXPECT_DOUBLE_EQ(sold.profit, 8 * (70 - 50)) << "the two unmatched units add neither proceeds nor cost";
  const ItemTradeProfit& bought = items.at(7);
  ASSERT_TRUE(bought.avg_buy_price.has_value());
  // Weighted by units: (4 * 80 + 6 * 90) / 10 = 86.
  EXPECT_DOUBLE_EQ(*bought.avg_buy_price, 86);
  EXPECT_EQ(bought.bought_units, 10);
  EXPECT_EQ(bought.sells, 0);
}

}  // namespace
}  // namespace brelvix::domain
