/*
 * Checks the advice for staples, the items a trader keeps buying and reselling at one station. The
 * Market helper collects orders, history, fees, past cost and units on order, and its advice()
 * passes them to staple_advice, which returns a row with prices, margin, order size, status and a
 * sentence. The tests follow that row from the prices through the pause reasons to the size. The
 * last ones cover digit grouping, the suggestion of new staples and the order in which rows are
 * listed.
 */
#include "domain/market/staple_advice.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t STATION = 60003760;
constexpr int64_t ELSEWHERE = 60008494;

// A staple's market built order by order: bids and asks at the hub unless told otherwise.
class Market {
 public:
  // Orders are kept in the order of the calls, so a test controls which price is met first.
  Market& bid(double price, int64_t at = STATION) { return add(price, true, at); }
  Market& ask(double price, int64_t at = STATION) { return add(price, false, at); }
  // A Market on which this isn't called has no history at all, which differs from history(0): the
  // size tests expect a quantity of 0 for the former and 1 for the latter.
  Market& history(double volume, double trend = 0, double buy_share = 0.5) {
    HistoryStats stats;
    stats.avg_daily_volume = volume;
    stats.trend_7d_pct = trend;
    stats.buy_share = buy_share;
    stats.days = 30;
    history_ = stats;
    return *this;
  }
  Market& fees(double broker, double tax) {
    broker_ = broker;
    tax_ = tax;
    return *this;
  }
  // Units are set along with the average, so paid(0) describes an item that was bought for nothing
  // and not one that was never bought.
  Market& paid(double average) {
    paid_.avg_buy_price = average;
    paid_.bought_units = 10;
    return *this;
  }
  Market& on_order(int64_t units) {
    on_order_ = units;
    return *this;
  }
  Market& exclude(int64_t order_id) {
    excluded_.insert(order_id);
    return *this;
  }
  // Needs at least one bid or ask before it, since back() on an empty vector is undefined.
  int64_t last_order() const { return book_.back().order_id; }

  StapleRow advice() const {
    StapleMarket market;
    market.type_id = 34;
    market.name = "Tritanium";
    market.paid = paid_;
    market.book = book_;
    // The input holds a pointer to this object's set, which is fine because staple_advice runs
    // while the Market is still alive.
    market.excluded = &excluded_;
    market.history = history_;
    market.broker_pct = broker_;
    market.sales_tax_pct = tax_;
    market.units_on_order = on_order_;
    market.station_id = STATION;
    return staple_advice(market);
  }

 private:
  Market& add(double price, bool is_buy, int64_t at) {
    MarketOrder order;
    // Ids count from 1 across bids and asks together, so each order in a Market has its own id for
    // exclude to name.
    order.order_id = static_cast<int64_t>(book_.size()) + 1;
    order.type_id = 34;
    order.price = price;
    order.is_buy_order = is_buy;
    order.location_id = at;
    book_.push_back(order);
    return *this;
  }

  std::vector<MarketOrder> book_;
  std::unordered_set<int64_t> excluded_;
  // Stays empty until history() is called, which makes "no history" the default case.
  std::optional<HistoryStats> history_;
  ItemTradeProfit paid_;
  // Percentages, as is the tax. With both at 0 the margin depends on the two prices alone.
  double broker_ = 0;
  double tax_ = 0;
  int64_t on_order_ = 0;
};

struct PriceCase {
  double bid;
  double ask;
  double want_buy;
  double want_sell;
};

// Each side is priced by itself: with a bid of 5.5 and an ask of 5.51 the row buys at 5.51 and
// sells at 5.5, even though that is a loss.
TEST(StapleAdvice, BuysOneTickAboveTheBestBidAndSellsOneTickBelowTheBestAsk) {
  constexpr PriceCase kCases[] = {{1000, 1000, 1001, 999.9},
                                  {999.99, 100, 1000, 99.99},
                                  {12345.67, 12345.67, 12350, 12340},
                                  {5.5, 5.51, 5.51, 5.5}};
  for (const PriceCase& c : kCases) {
    // The best of several orders counts; a price that is not a number is passed over.
    StapleRow row = Market().bid(c.bid / 2).bid(c.bid).bid(NAN).ask(NAN).ask(c.ask * 2).ask(c.ask).advice();
    EXPECT_EQ(row.buy_price, c.want_buy) << c.bid;
    EXPECT_EQ(row.sell_price, c.want_sell) << c.ask;
  }
}

TEST(StapleAdvice, OnlyTheOthersOrdersAtTheHubCompete) {
  Market market;
  // Since C++17 the object a method is called on is evaluated before the arguments, so
  // last_order() already sees the ask at 50 and excludes that one. The ask at 40 is added
  // afterwards.
  market.bid(99.99).ask(50).exclude(market.last_order()).ask(40, ELSEWHERE);
  StapleRow row = market.history(100).advice();
  EXPECT_EQ(row.buy_price, 100);
  EXPECT_FALSE(row.sell_price) << "the player's own sell and a sell elsewhere are no spread";
  EXPECT_FALSE(row.margin_pct);
  EXPECT_EQ(row.profit_per_day, 0);
  EXPECT_EQ(row.status, "paused");
  EXPECT_EQ(row.advice, "No competing orders on one side: no spread to trade.");
}

TEST(StapleAdvice, TheMarginIsAfterBrokerFeeAndSalesTax) {
  // A buy at 100 costs 103 with a 3 % fee; a sale at 110 nets 98.45 after 3 % and 7.5 %.
  StapleRow row = Market().bid(99.99).ask(110.1).fees(3, 7.5).history(80).advice();
  ASSERT_EQ(row.buy_price, 100);
  ASSERT_EQ(row.sell_price, 110);
  // The margin is taken on the cost with its fee: 98.45 - 103 = -4.55, and -4.55 / 103 is -4.4175
  // %.
  EXPECT_NEAR(*row.margin_pct, -4.4175, 1e-4);
  // A loss is reported as a negative profit and not cut off at 0.
  EXPECT_NEAR(row.profit_per_day, row.units_per_day * -4.55, 1e-9);
  EXPECT_EQ(row.advice, "Margin down to -4.4% (needs 5%).");
}

struct ReasonCase {
  const char* label;
  // Held by value: a chain of calls returns a reference to a temporary Market, which has to be
  // copied before the temporary is gone.
  Market market;
  std::string status;
  std::string advice;
};

// A margin of exactly 5 and a price exactly 10 % above the paid one still pass, while a trend of
// exactly -10 pauses. The margin is looked at before the trend, so a staple that fails both names
// the margin. Units on order outrank a pause: the status is then "buying" and the reason follows
// as a warning.
TEST(StapleAdvice, TheFirstReasonThatAppliesPausesTheStaple) {
  // Without fees, a buy at 100 against a sale at 119.9 is a 19.9 % margin.
  auto good = [] { return Market().bid(99.99).ask(120); };
  // For the change against the paid price, a buy at 100 is 11 % above 90 and 20 % below 125. An
  // average of 0 gives nothing to compare with and is skipped, which also avoids a division by
  // zero.
  const ReasonCase kCases[] = {
      {"only buys", Market().bid(99.99).history(80), "paused",
       "No competing orders on one side: no spread to trade."},
      {"only sells", Market().ask(120).history(80), "paused", "No competing orders on one side: no spread to trade."},
      {"a margin of exactly 5", Market().bid(99.99).ask(105.1).history(80), "due",
       "Same deal as before: put a buy order up."},
      {"paid 11 % less", good().paid(90).history(80), "paused", "Buy price up 11% vs. what you've paid."},
      {"paid a fifth more", good().paid(125).history(80), "paused", "Buy price down 20% vs. what you've paid."},
      {"paid exactly 10 % less", Market().bid(109.9).ask(130).paid(100).history(80), "due",
       "Same deal as before: put a buy order up."},
      {"paid nothing on average", good().paid(0).history(80), "due", "Same deal as before: put a buy order up."},
      {"a trend of exactly -10", good().history(80, -10), "paused", "Price falling (-10% this week)."},
      {"a trend of -9.9", good().history(80, -9.9), "due", "Same deal as before: put a buy order up."},
      {"a low margin and a falling price", Market().bid(99.99).ask(110.1).fees(3, 7.5).history(80, -30), "paused",
       "Margin down to -4.4% (needs 5%)."},
      {"no market history", good(), "paused",
       "No market history for the last 30 days, so there's no order size to suggest."},
      {"one unit on order", good().history(80).on_order(1), "buying", "Buy order up for 1 unit."},
      {"many units on order and a reason", Market().bid(99.99).ask(110.1).fees(3, 7.5).history(80).on_order(1500),
       "buying", "Buy order up for 1,500 units. Careful: margin down to -4.4% (needs 5%). Consider cancelling."},
  };
  for (const ReasonCase& c : kCases) {
    StapleRow row = c.market.advice();
    EXPECT_EQ(row.status, c.status) << c.label;
    EXPECT_EQ(row.advice, c.advice) << c.label;
  }
}

struct SizeCase {
  const char* label;
  Market market;
  double units_per_day;
  int64_t quantity;
};

// The more crowded side sets the pace: with one bid and three asks, half of 4 units shared by four
// sellers is 0.5 a day. Three days of that is 1.5, given as 2, which is also the limit of half a
// day's volume.
TEST(StapleAdvice, OrdersAreSizedForThreeDaysOfFillsWithinHalfADaysVolume) {
  // Three bids and three asks leave a new order an eighth of the day's 80 units: 10 a day.
  auto crowded = [] { return Market().bid(99.99).bid(99).bid(98).ask(120).ask(121).ask(122); };
  // The trend changes the size from 5 % either way: 4.9 still gives three days, or 30, while -5
  // gives 20 and 5 gives 40, as much as half of 80 allows. With history but no volume the size is
  // 1; without history or a buy price it is 0.
  const SizeCase kCases[] = {
      {"a steady week", crowded().history(80, 4.9), 10, 30},
      {"a week down 5 %", crowded().history(80, -5), 10, 20},
      {"a week up 5 %", crowded().history(80, 5), 10, 40},
      {"a thin market", Market().bid(99.99).ask(120).ask(121).ask(122).history(4), 0.5, 2},
      {"no volume at all", crowded().history(0), 0, 1},
      {"no history", crowded(), 0, 0},
      {"no buy price", Market().ask(120).history(80), 20, 0},
  };
  for (const SizeCase& c : kCases) {
    StapleRow row = c.market.advice();
    EXPECT_DOUBLE_EQ(row.units_per_day, c.units_per_day) << c.label;
    EXPECT_EQ(row.quantity, c.quantity) << c.label;
  }
  // Units on order and the paid average come back unchanged in the row. The buy price of 100
  // against 99 paid is 1.0101 % more.
  StapleRow row = crowded().history(80).on_order(7).paid(99).advice();
  EXPECT_EQ(row.on_order, 7);
  EXPECT_EQ(row.paid.avg_buy_price, 99);
  EXPECT_EQ(row.trend_7d_pct, 0);
  EXPECT_NEAR(*row.vs_paid_pct, 1.0101, 1e-4);
  EXPECT_EQ(row.type_id, 34);
  EXPECT_EQ(row.name, "Tritanium");
}

// The sign takes no part in the grouping, so -1234 has one comma. The lowest int64_t has no
// positive counterpart, and negating it as a signed number would overflow.
TEST(GroupDigitsAdvice, GroupsByThreeFromTheRight) {
  EXPECT_EQ(group_digits_advice(0), "0");
  EXPECT_EQ(group_digits_advice(999), "999");
  EXPECT_EQ(group_digits_advice(1000), "1,000");
  EXPECT_EQ(group_digits_advice(1234567), "1,234,567");
  EXPECT_EQ(group_digits_advice(-1234), "-1,234");
  EXPECT_EQ(group_digits_advice(-1000000), "-1,000,000");
  EXPECT_EQ(group_digits_advice(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
}

// A type needs at least one sell and a profit of 1,000,000 or more: 40 is just in and 35, a cent
// short, is out. Type 36 was never sold, and the NaN profit of 39 doesn't pass. Types 38 and 41
// earn the same and come by ascending id.
TEST(SuggestStaples, ProfitableTradedTypesNotYetStaplesMostProfitFirst) {
  auto trades = [](double profit, int64_t sells) {
    ItemTradeProfit trade;
    trade.profit = profit;
    trade.sells = sells;
    return trade;
  };
  std::map<int64_t, ItemTradeProfit> summary = {{34, trades(2'000'000, 3)},     {35, trades(999'999.99, 9)},
                                                {36, trades(9'000'000, 0)},     {37, trades(8'000'000, 2)},
                                                {38, trades(5'000'000, 1)},     {39, trades(NAN, 4)},
                                                {40, trades(1'000'000, 1)},     {41, trades(5'000'000, 1)}};
  EXPECT_EQ(suggest_staples(summary, {37}), (std::vector<int64_t>{38, 41, 34, 40}));
  EXPECT_EQ(suggest_staples(summary, {}), (std::vector<int64_t>{37, 38, 41, 34, 40}));
  EXPECT_TRUE(suggest_staples({}, {}).empty());
}

// Status outranks profit, so the paused "b" with 99 a day comes after the buying rows with 5.
// Equal rows "c" and "e" keep the order they came in. The NaN profit of "f" goes last within its
// status, as comparing it directly would leave the sort without a consistent order.
TEST(OrderStapleRows, DueFirstThenBuyingThenPausedEachByProfitADay) {
  auto row = [](std::string name, std::string_view status, double profit) {
    StapleRow staple;
    staple.name = std::move(name);
    staple.status = status;
    staple.profit_per_day = profit;
    return staple;
  };
  std::vector<StapleRow> rows = {row("a", "due", 10),   row("b", "paused", 99), row("c", "buying", 5),
                                 row("d", "due", 20),   row("e", "buying", 5),  row("f", "due", NAN),
                                 row("g", "paused", 1)};
  order_staple_rows(rows);
  std::vector<std::string> names;
  for (const StapleRow& staple : rows) names.push_back(staple.name);
  EXPECT_EQ(names, (std::vector<std::string>{"d", "a", "f", "c", "e", "b", "g"}));
}

}  // namespace
}  // namespace brelvix::domain
