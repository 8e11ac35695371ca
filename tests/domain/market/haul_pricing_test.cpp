/*
 * Checks the pricing of hauls: goods bought from sell orders at a source, carried home and sold
 * there. A quote and courier costs go in, and a row comes out only if at least one whole unit can
 * be moved and the return reaches the minimum. The sale goes by whichever route nets more: a
 * listing keeps 0.895 of its price, while selling into a buy order pays just the tax and keeps
 * 0.925. A table changes one quote in many ways, and a last test follows the figures of a single
 * row.
 */
#include "domain/market/haul_pricing.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "market_fees.hpp"

namespace brelvix::domain {
namespace {

// The part of the daily home volume one haul may take: 1,000 a day allows 100 units.
constexpr double SHARE = 0.1;

// Bought at 100 from 1,000 listed, 1,000 a day at home, listed at home under 200; no courier.
HaulQuote base_quote() { return {"Item", 7, 1, 100, 1000, 0, 200, 0, 1000}; }
// A full load costs 1,100,000 per jump and holds 18,000 m³ or goods worth 1,500,000,000. With no
// jumps the courier is free.
CourierCosts no_jumps() { return {1100000, 18000, 1500000000, 0, 0}; }

struct Want {
  double units;
  double sell_price;
  // True means the goods are listed in a sell order, false that they are sold into the best buy
  // order.
  bool list;
  double courier;
};

struct Case {
  const char* label;
  std::function<void(HaulQuote&, CourierCosts&)> change;
  std::optional<Want> want;  // none: no row
};

TEST(PriceHaulItem, PaysOnlyAboveTheMinimumReturnForWholeUnits) {
  // The minimum return is inclusive: 8 on 160 is exactly 5 % and passes, while 7.984 on 160 is
  // 4.99 % and does not. A listing goes one tick under the best sell, but when the average price
  // caps it, it sits on the highest grid price not above that average: 950 stays 950, and 950.07
  // also gives 950. A unit's courier cost follows the larger of its shares of the load's volume
  // and value, not their sum: 100 / 18,000 × 5 × 1,100,000 is 30,555.56, and 0.01 × 2 × 1,100,000
  // is 22,000.
  const Case cases[] = {
      {"the base quote lists under 200", [](HaulQuote&, CourierCosts&) {}, Want{50, 199.9, true, 0}},
      {"9.9 a day at home: 0.99 floors to 0", [](HaulQuote& q, CourierCosts&) { q.avg_volume = 9.9; }, std::nullopt},
      {"10 a day: one unit", [](HaulQuote& q, CourierCosts&) { q.avg_volume = 10; }, Want{1, 199.9, true, 0}},
      {"10 listed: supply cap 1", [](HaulQuote& q, CourierCosts&) { q.source_sell_volume = 10; },
       Want{1, 199.9, true, 0}},
      {"1,000 listed: supply cap 50", [](HaulQuote& q, CourierCosts&) { q.source_sell_volume = 1000; },
       Want{50, 199.9, true, 0}},
      // 181.62… × 0.925 is 168 to the last bit: 8 on a cost of 160.
      {"exactly 5 %",
       [](HaulQuote& q, CourierCosts&) {
         q.source_sell_percentile = 160;
         q.home_sell_min = 0;
         q.home_buy_max = 181.6216216216216;
       },
       Want{50, 181.6216216216216, false, 0}},
      {"4.99 %",
       [](HaulQuote& q, CourierCosts&) {
         q.source_sell_percentile = 160;
         q.home_sell_min = 0;
         q.home_buy_max = 167.984 / 0.925;
       },
       std::nullopt},
      // Listed at 1,000 nets 895, as does selling into 967.57… (× 0.925).
      {"an equal net sells to the buy order",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 1001;
         q.home_buy_max = 967.5675675675675;
       },
       Want{50, 967.5675675675675, false, 0}},
      {"a listing that nets more is listed",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 1001;
         q.home_buy_max = 967.5;
       },
       Want{50, 1000, true, 0}},
      {"best sell 1,000 under an average of 1,500",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 1000;
         q.avg_price = 1500;
       },
       Want{50, 999.9, true, 0}},
      {"capped at an average of 950, on the grid",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 1000;
         q.avg_price = 950;
       },
       Want{50, 950, true, 0}},
      {"capped at the grid price under 950.07",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 1000;
         q.avg_price = 950.07;
       },
       Want{50, 950, true, 0}},
      {"no home buys and no home sells", [](HaulQuote& q, CourierCosts&) { q.home_sell_min = 0; }, std::nullopt},
      {"no home sells: into the buy order",
       [](HaulQuote& q, CourierCosts&) {
         q.home_sell_min = 0;
         q.home_buy_max = 150;
       },
       Want{50, 150, false, 0}},
      {"nothing listed at the source", [](HaulQuote& q, CourierCosts&) { q.source_sell_volume = 0; }, std::nullopt},
      {"no price at the source", [](HaulQuote& q, CourierCosts&) { q.source_sell_percentile = 0; }, std::nullopt},
      {"no trade at home", [](HaulQuote& q, CourierCosts&) { q.avg_volume = 0; }, std::nullopt},
      {"a loss", [](HaulQuote& q, CourierCosts&) { q.home_sell_min = 90; }, std::nullopt},
      {"100 m³ over 5 jumps: its part of a load",
       [](HaulQuote& q, CourierCosts& c) {
         q.unit_m3 = 100;
         q.source_sell_percentile = 1000000;
         q.home_sell_min = 2000000;
         c.jumps = 5;
       },
       Want{50, 1999000, true, 30555.555555555555}},
      {"worth 1 % of the cap over 2 jumps: its part of the collateral",
       [](HaulQuote& q, CourierCosts& c) {
         q.source_sell_percentile = 15000000;
         q.home_sell_min = 30000000;
         c.jumps = 2;
       },
       Want{50, 29990000, true, 22000}},
      {"jumps -2 cost nothing",
       [](HaulQuote& q, CourierCosts& c) {
         q.unit_m3 = 100;
         c.jumps = -2;
       },
       Want{50, 199.9, true, 0}},
  };
  for (const Case& c : cases) {
    // Every case starts from fresh copies, so a change made by one cannot leak into the next.
    HaulQuote quote = base_quote();
    CourierCosts courier = no_jumps();
    c.change(quote, courier);
    std::optional<HaulRow> row = price_haul_item(quote, BROKER, TAX, courier, SHARE, HAUL_MIN_RETURN);
    // A mismatch here ends the whole test, which keeps the reads of the wanted row below from
    // touching an empty optional.
    ASSERT_EQ(row.has_value(), c.want.has_value()) << c.label;
    if (!row) continue;
    EXPECT_EQ(row->units, c.want->units) << c.label;
    EXPECT_DOUBLE_EQ(row->sell_price, c.want->sell_price) << c.label;
    EXPECT_EQ(row->list, c.want->list) << c.label;
    // The courier cost is a chain of divisions and products, so it is compared within a tolerance,
    // while units must match exactly.
    EXPECT_NEAR(row->courier_per_unit, c.want->courier, 1e-6) << c.label;
  }
}

TEST(PriceHaulItem, TheRowCarriesTheFiguresOfOneUnitAndTheWholeHaul) {
  HaulQuote quote = base_quote();
  CourierCosts courier = no_jumps();
  courier.jumps = 2;
  // 90 of 18,000 m³ over 2 jumps at 1.1M: 11,000 a unit, far more than it earns.
  quote.unit_m3 = 90;
  EXPECT_FALSE(price_haul_item(quote, BROKER, TAX, courier, SHARE, HAUL_MIN_RETURN));
  quote.unit_m3 = 0.01;
  std::optional<HaulRow> row = price_haul_item(quote, BROKER, TAX, courier, SHARE, HAUL_MIN_RETURN);
  ASSERT_TRUE(row);
  // Volume sets the cost: 0.01 / 18,000 is a larger share than 100 / 1,500,000,000. The result is
  // about 1.22 a unit.
  const double courier_per_unit = 0.01 / 18000 * 2 * 1100000;
  const double net = 199.9 * 0.895;
  EXPECT_EQ(row->name, "Item");
  EXPECT_EQ(row->type_id, 7);
  EXPECT_EQ(row->buy_price, 100);
  EXPECT_DOUBLE_EQ(row->courier_per_unit, courier_per_unit);
  EXPECT_DOUBLE_EQ(row->profit_per_unit, net - 100 - courier_per_unit);
  EXPECT_DOUBLE_EQ(row->profit, 50 * row->profit_per_unit);
  // The return is a fraction, not a percentage, and its base includes the courier: about 77.69 /
  // 101.22, or 0.77.
  EXPECT_DOUBLE_EQ(row->roi, row->profit_per_unit / (100 + courier_per_unit));
  EXPECT_DOUBLE_EQ(row->volume_m3, 0.5);
}

}  // namespace
}  // namespace brelvix::domain
