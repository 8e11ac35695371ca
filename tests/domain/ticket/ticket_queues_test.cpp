/*
 * Checks the functions that turn flip rows, asset pages, hub prices and a pilot's own orders into
 * ticket entries to buy, sell or re-price. Asset pages are first summed into units per type, and
 * that map then goes with the hub prices into the sell entries. Each of the three builders leaves
 * out what was placed lately, but the keys differ: the type id for a buy ("2"), pilot and type for
 * a sell ("Ana:35"), the order id for a re-price ("3").
 */
#include "domain/ticket/ticket_queues.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t STATION = 60003760;
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The fixed 10 units a day and volume of 1000 give a quantity of 3 x 10 = 30, far below the cap of
// 500, so tests that don't set them aren't touched by the cap.
FlipRow row(int64_t type_id, double isk_per_day) {
  FlipRow flip;
  flip.type_id = type_id;
  flip.name = "Item " + std::to_string(type_id);
  flip.buy_price = 100.5;
  flip.isk_per_day = isk_per_day;
  flip.units_per_day = 10;
  flip.daily_volume = 1000;
  return flip;
}

std::vector<int64_t> types_of(const std::vector<TicketEntry>& entries) {
  std::vector<int64_t> types;
  for (const TicketEntry& entry : entries) types.push_back(entry.type_id);
  return types;
}

TEST(TicketQueues, BuysComeStaplesFirstThenMostIskADay) {
  struct Case {
    const char* name;
    std::vector<FlipRow> rows;
    std::set<int64_t> staples;
    std::set<std::string> placed;
    std::vector<int64_t> order;
  };
  // Staples form a group before the rest, and ISK a day orders within each group: with both rows
  // as staples, 9000 comes first again. A row whose ISK a day is NaN keeps its place from the
  // input, even before 9000.
  const Case cases[] = {
      {"most ISK a day first", {row(1, 5000), row(2, 9000)}, {}, {}, {2, 1}},
      {"only the smaller is a staple", {row(1, 5000), row(2, 9000)}, {1}, {}, {1, 2}},
      {"both staples", {row(1, 5000), row(2, 9000)}, {1, 2}, {}, {2, 1}},
      {"placed lately", {row(1, 5000), row(2, 9000), row(3, 7000)}, {}, {"2"}, {3, 1}},
      {"not a number stays put", {row(1, NOT_A_NUMBER), row(2, 9000)}, {}, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(types_of(buy_entries(c.rows, c.staples, c.placed, "Bo")), c.order) << c.name;
  }
  std::vector<TicketEntry> entries = buy_entries({row(34, 1)}, {}, {}, "");
  ASSERT_EQ(entries.size(), 1u);
  // The key is the bare type id, the price is the row's buy price and 30 is three days of 10
  // units.
  EXPECT_EQ(entries[0], (TicketEntry{"34", 34, "Item 34", "", "", 100.5, 30}));

  std::vector<FlipRow> many;
  for (int64_t type = 1; type <= 45; ++type) many.push_back(row(type, static_cast<double>(type)));
  std::vector<TicketEntry> capped = buy_entries(many, {}, {}, "Bo");
  // The 45 rows exceed the limit, and the cut comes after sorting: type 45, given last but earning
  // most, stands in front.
  ASSERT_EQ(capped.size(), TICKET_BUY_LIMIT);
  EXPECT_EQ(capped.front().type_id, 45);
  EXPECT_EQ(capped.back().character, "Bo");
}

TEST(TicketQueues, ABuyStocksDaysByTheTrendCappedAtHalfADaysVolume) {
  struct Case {
    double trend;
    double units_per_day;
    double daily_volume;
    int64_t quantity;
  };
  // The trend picks the days of stock: 2 at -5 or less, 4 at 5 or more, else 3, also for NaN. Half
  // the daily volume caps the result, so 30 becomes 20 at a volume of 40, and a volume of 3 gives
  // 1.5, cut to 1. A volume of 0 sets no cap, and the quantity is never below 1: 3 x 0.2 = 0.6
  // gives 1.
  const Case cases[] = {
      {-5, 10, 1000, 20},   {-4.99, 10, 1000, 30}, {5, 10, 1000, 40}, {NOT_A_NUMBER, 10, 1000, 30},
      {0, 0.2, 1000, 1},    {0, 10, 40, 20},       {0, 10, 0, 30},    {0, 10, 1, 1},
      {0, 10, 3, 1},        {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    FlipRow flip = row(1, 0);
    flip.trend_7d_pct = c.trend;
    flip.units_per_day = c.units_per_day;
    flip.daily_volume = c.daily_volume;
    EXPECT_EQ(ticket_buy_quantity(flip), c.quantity)
        << "trend " << c.trend << ", " << c.units_per_day << " a day, volume " << c.daily_volume;
  }
}

TEST(TicketQueues, StationUnitsCountLooseStacksAtTheStationOnly) {
  // A stack with a quantity of 0 or none counts as one unit. Assembled items, stacks in another
  // location and a location id written as text are left out.
  json page = json::array({
      {{"type_id", 34}, {"location_id", STATION}, {"quantity", 1}},
      {{"type_id", 34}, {"location_id", STATION}, {"quantity", 0}},
      {{"type_id", 35}, {"location_id", STATION}, {"quantity", 5}},
      {{"type_id", 35}, {"location_id", 1034567890123}, {"quantity", 5}},  // in a container
      {{"type_id", 587}, {"location_id", STATION}, {"quantity", 1}, {"is_singleton", true}},
      {{"type_id", 36}, {"location_id", STATION}, {"quantity", 7}, {"is_singleton", false}},
      {{"type_id", 37}, {"location_id", STATION}},
      {{"type_id", 38}, {"location_id", std::to_string(STATION)}, {"quantity", 5}},
      {{"type_id", 39.5}, {"location_id", STATION}, {"quantity", 2.5}},
      {{"type_id", 44992}, {"location_id", STATION}, {"quantity", std::numeric_limits<int64_t>::max()}},
      {{"type_id", 44992}, {"location_id", STATION}, {"quantity", 9}},
      "not an item",
  });
  std::map<int64_t, int64_t> units;
  add_station_units(page, STATION, units);
  // A page that isn't a list adds nothing and leaves the units gathered so far.
  add_station_units(json::object(), STATION, units);
  // Type 34 has 1 + 1 units, the second from the stack of 0. The fractional type 39.5 is read as
  // type 0 and its quantity of 2.5 as 1. For 44992 the sum stops at the largest int64_t instead of
  // overflowing.
  EXPECT_EQ(units, (std::map<int64_t, int64_t>{{0, 1},
                                                {34, 2},
                                                {35, 5},
                                                {36, 7},
                                                {37, 1},
                                                {44992, std::numeric_limits<int64_t>::max()}}));
}

TEST(TicketQueues, SellsGoOneTickUnderTheBestSell) {
  // Each pair is best buy, then best sell. Only 34 remains for Ana: 35 is already listed by her,
  // 36 has no sell price to go under, 37 has no units and 38 has no prices.
  HubPrices prices = {{34, {4.9, 5.5}}, {35, {9, 12.34}}, {36, {1, 0}}, {37, {1, 8}}};
  std::map<int64_t, int64_t> units = {{34, 1000}, {35, 3}, {36, 5}, {37, 0}, {38, 4}};
  std::vector<TicketEntry> entries = sell_entries(units, prices, {"Ana:35"}, {{34, "Tritanium"}}, "Ana");
  ASSERT_EQ(entries.size(), 1u);
  // One tick under 5.50 is 5.49. The entry's own key is "sell:34", a different form from the
  // "Ana:35" in the placed set.
  EXPECT_EQ(entries[0], (TicketEntry{"sell:34", 34, "Tritanium", "Ana", "", 5.49, 1000}));
  // Another pilot's listing hides nothing; a type without a name shows its id.
  entries = sell_entries({{35, 3}}, prices, {"Bo:35"}, {}, "Ana");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (TicketEntry{"sell:35", 35, "35", "Ana", "", 12.33, 3}));

  std::map<int64_t, int64_t> many;
  for (int64_t type = 1; type <= 35; ++type) {
    many[type] = 1;
    prices[type] = {1, 100};
  }
  EXPECT_EQ(sell_entries(many, prices, {}, {}, "Ana").size(), TICKET_SELL_LIMIT);
}

TEST(TicketQueues, RepricesOrdersBeatenByMoreThanHalfACent) {
  struct Case {
    const char* name;
    bool is_buy;
    double own;
    BestPrices best;
    std::optional<double> price;
  };
  // An order within 0.005 of the best price is left alone, which also keeps the pilot's own
  // leading order from being beaten by itself. A beaten order goes one tick past the best, and the
  // tick grows with the price: 0.01 at 99.99, but 1 at 1001.
  const Case cases[] = {
      {"sell within half a cent", false, 100.00, {1, 99.995}, std::nullopt},
      {"sell undercut", false, 100.00, {1, 99.99}, 99.98},
      {"sell leading", false, 100.00, {1, 101}, std::nullopt},
      {"buy within half a cent", true, 1000, {1000.004, 2000}, std::nullopt},
      {"buy outbid", true, 1000, {1001, 2000}, 1002},
  };
  for (const Case& c : cases) {
    OwnOrder order{77, 34, STATION, c.own, c.is_buy};
    std::vector<TicketEntry> entries = reprice_entries({order}, STATION, {{34, c.best}}, {}, {{34, "Tritanium"}}, "Ana");
    if (!c.price) {
      EXPECT_TRUE(entries.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(entries.size(), 1u) << c.name;
    // The quantity stays empty because a re-price keeps what the order has left.
    EXPECT_EQ(entries[0], (TicketEntry{"77", 34, "Tritanium", "Ana", "", c.price, std::nullopt})) << c.name;
  }

  HubPrices prices = {{34, {1, 5}}, {35, {1, 5}}};
  // Order 2 lies at another station, 3 was placed lately and type 36 has no hub price, so 1 and 5
  // remain. Orders 3 and 5 share type 35, yet hiding 3 doesn't hide 5, because the key is the
  // order id.
  std::vector<OwnOrder> orders = {{1, 34, STATION, 9, false},    {2, 34, 60008494, 9, false},
                                  {3, 35, STATION, 9, false},    {4, 36, STATION, 9, false},
                                  {5, 35, STATION, 9.5, false}};
  std::vector<TicketEntry> entries = reprice_entries(orders, STATION, prices, {"3"}, {}, "Ana");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "1");
  EXPECT_EQ(entries[1].key, "5");
  EXPECT_EQ(entries[1].name, "35");
  // Without hub prices no order can be called beaten.
  EXPECT_TRUE(reprice_entries(orders, STATION, {}, {}, {}, "Ana").empty());
}

}  // namespace
}  // namespace brelvix::domain
