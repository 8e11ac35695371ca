// The industry ledger: finished jobs as batches, wallet sales matched to them first in,
// first out by day, and what each product built, sold, earned and still holds at cost.
#include "domain/industry/industry_ledger.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t RIFTER = 587;
constexpr int64_t WOLF = 11371;
constexpr int64_t AVA = 91;
constexpr int64_t BO = 92;

// The last member marks a purchase. Purchases matter here because units bought for resale must not
// be counted as built.
TransactionRow buy(const char* date, int64_t quantity, double price, int64_t pilot = AVA) {
  return {date, pilot, RIFTER, quantity, price, true};
}
TransactionRow sell(const char* date, int64_t quantity, double price, int64_t pilot = AVA, int64_t type = RIFTER) {
  return {date, pilot, type, quantity, price, false};
}
// The cost is for the whole batch, not for one unit: 10 units at 1000 are worth 100 each.
IndustryJobRow job(const char* end, int64_t units, double cost, int64_t product = RIFTER) {
  return {product, end, units, cost};
}

// The expected entry is for the Rifter alone; a case may hold other products to show that they
// don't leak into it.
struct LedgerCase {
  const char* what;
  std::vector<IndustryJobRow> jobs;
  std::vector<TransactionRow> transactions;
  LedgerEntry rifter;
};

// In the second case 4 of the 6 units sold are covered by the purchase, which leaves 2 for the
// batch: revenue 400, fees 20, cost 200. In the fifth the batches arrive out of order and cost 50
// and 200 a unit. The first sale takes 2 x 50 + 2 x 200 = 500, the second finds just 3 units left
// for 600, and its other 6 units are ignored.
TEST(IndustryLedger, SalesMeetTheBatchesThatHadFinishedByTheirDay) {
  const LedgerCase cases[] = {
      {"bought and resold units never reach a batch",
       {job("2026-05-01T10:00:00Z", 10, 1000)},
       {buy("2026-05-02T09:00:00Z", 4, 50), sell("2026-05-03T09:00:00Z", 4, 200, BO)},
       {.built = 10, .sold = 0, .revenue = 0, .fees = 0, .cost_of_sold = 0, .unsold_at_cost = 1000}},
      {"only what no purchase covered is matched",
       {job("2026-05-01T10:00:00Z", 10, 1000)},
       {buy("2026-05-02T09:00:00Z", 4, 50), sell("2026-05-03T09:00:00Z", 6, 200)},
       {.built = 10, .sold = 2, .revenue = 400, .fees = 20, .cost_of_sold = 200, .unsold_at_cost = 800}},
      {"a sale the day before a batch's end skips it",
       {job("2026-05-02T10:00:00Z", 10, 1000)},
       {sell("2026-05-01T23:59:59Z", 3, 200)},
       {.built = 10, .sold = 0, .revenue = 0, .fees = 0, .cost_of_sold = 0, .unsold_at_cost = 1000}},
      {"a sale on the end day uses the batch, even earlier that day",
       {job("2026-05-02T22:00:00Z", 10, 1000)},
       {sell("2026-05-02T01:00:00Z", 3, 200)},
       {.built = 10, .sold = 3, .revenue = 600, .fees = 30, .cost_of_sold = 300, .unsold_at_cost = 700}},
      {"the oldest batch first, across batches, never beyond what was built",
       {job("2026-05-03T00:00:00Z", 5, 1000), job("2026-05-01T00:00:00Z", 2, 100)},
       {sell("2026-05-04T00:00:00Z", 4, 300), sell("2026-05-05T00:00:00Z", 9, 300)},
       {.built = 7, .sold = 7, .revenue = 2100, .fees = 105, .cost_of_sold = 1100, .unsold_at_cost = 0}},
      {"built and never sold",
       {job("2026-05-01T00:00:00Z", 3, 900)},
       {},
       {.built = 3, .sold = 0, .revenue = 0, .fees = 0, .cost_of_sold = 0, .unsold_at_cost = 900}},
      {"a job of no units is no batch and adds no cost",
       {job("2026-05-01T00:00:00Z", 0, 500)},
       {sell("2026-05-02T00:00:00Z", 1, 300)},
       {.built = 0, .sold = 0, .revenue = 0, .fees = 0, .cost_of_sold = 0, .unsold_at_cost = 0}},
      {"another product's sales stay with it",
       {job("2026-05-01T00:00:00Z", 3, 900), job("2026-05-01T00:00:00Z", 3, 600, WOLF)},
       {sell("2026-05-02T00:00:00Z", 2, 5000, AVA, WOLF)},
       {.built = 3, .sold = 0, .revenue = 0, .fees = 0, .cost_of_sold = 0, .unsold_at_cost = 900}},
  };
  for (const LedgerCase& c : cases) {
    // Lots are matched first, so the ledger works on the sales that no purchase explains. In the
    // first case one pilot buys and another sells, so purchases must be pooled across pilots for
    // the match to hold.
    auto ledger = build_industry_ledger(c.jobs, finance_match_lots(c.transactions), 0.05);
    // Fatal, because at() throws on a missing key. It also holds for the job of no units: the
    // product gets an entry with zeros.
    ASSERT_TRUE(ledger.contains(RIFTER)) << c.what;
    const LedgerEntry& got = ledger.at(RIFTER);
    EXPECT_EQ(got.built, c.rifter.built) << c.what;
    EXPECT_EQ(got.sold, c.rifter.sold) << c.what;
    EXPECT_DOUBLE_EQ(got.revenue, c.rifter.revenue) << c.what;
    EXPECT_DOUBLE_EQ(got.fees, c.rifter.fees) << c.what;
    EXPECT_DOUBLE_EQ(got.cost_of_sold, c.rifter.cost_of_sold) << c.what;
    EXPECT_DOUBLE_EQ(got.unsold_at_cost, c.rifter.unsold_at_cost) << c.what;
  }
}

TEST(IndustryLedger, ProfitAndMarginAreNetOfFeesAndZeroWithoutRevenue) {
  // Profit is 400 - 20 - 200 = 180 and the margin 180 / 400 = 0.45. Stock still unsold has no part
  // in either.
  const LedgerEntry sold{.built = 10, .sold = 2, .revenue = 400, .fees = 20, .cost_of_sold = 200, .unsold_at_cost = 0};
  EXPECT_DOUBLE_EQ(ledger_profit(sold), 180);
  EXPECT_DOUBLE_EQ(ledger_margin(sold), 0.45);
  // Without revenue there is nothing to divide by, so the margin is defined as 0.
  EXPECT_DOUBLE_EQ(ledger_margin(LedgerEntry{.built = 3}), 0);
  // The unit cost prefers what was sold, 200 / 2, and falls back to the unsold stock, 900 / 3.
  // With neither it is empty and not 0, so that an unknown cost can't pass for a free one.
  EXPECT_EQ(ledger_unit_cost(sold), 100) << "the sold units' cost";
  EXPECT_EQ(ledger_unit_cost(LedgerEntry{.built = 3, .unsold_at_cost = 900}), 300) << "before any sale, the batches'";
  EXPECT_EQ(ledger_unit_cost(LedgerEntry{}), std::nullopt) << "nothing built";
  auto wolf_only = build_industry_ledger({job("2026-05-01T00:00:00Z", 3, 600, WOLF)}, {}, 0.05);
  EXPECT_EQ(wolf_only.size(), 1u);
  EXPECT_TRUE(wolf_only.contains(WOLF));
}

}  // namespace
}  // namespace brelvix::domain
