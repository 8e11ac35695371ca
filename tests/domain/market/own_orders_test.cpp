/*
 * Checks the reading of the player's own orders from JSON and the tally of units already on order
 * for staples. read_own_order gives an order even for an unusable element, with zeros for what it
 * can't read. tally_staple_orders adds to a tally owned by the caller, so several answers can be
 * summed by calling it once for each.
 */
#include "domain/market/own_orders.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

struct ReadCase {
  const char* element;
  OwnOrder want;
};

// Unlike read_market_order, nothing is refused here: an array or a string gives an order of zeros.
// The type id -3 is kept, since it is a whole number in range.
TEST(ReadOwnOrder, AMemberThatDoesntReadCountsAsZero) {
  const ReadCase kCases[] = {
      {R"({"order_id":7,"type_id":34,"location_id":60003760,"price":5.5,"is_buy_order":true})",
       {7, 34, 60003760, 5.5, true}},
      {R"({"order_id":7.5,"type_id":"34","location_id":null,"price":"5","is_buy_order":1})", {0, 0, 0, 0, false}},
      {R"({"order_id":18446744073709551615,"type_id":-3,"price":12,"is_buy_order":false})", {0, -3, 0, 12, false}},
      {R"({})", {}},
      {R"([1,2])", {}},
      {R"("order")", {}},
  };
  for (const ReadCase& c : kCases) EXPECT_EQ(read_own_order(json::parse(c.element)), c.want) << c.element;
  EXPECT_EQ(read_own_orders(json::parse(R"([{"order_id":1},5])")).size(), 2u) << "every element is an order";
  // A single object is not taken as a list of one.
  EXPECT_TRUE(read_own_orders(json::parse(R"({"order_id":1})")).empty());
}

// The two results use different filters. Any order in the list adds its id, but units count just
// for buys of a listed type at the given station: type 34 gets 100 + 50, without the sell and the
// order elsewhere.
TEST(TallyStapleOrders, OnlyBuyOrdersOfStaplesAtTheHubAreOnOrderButEveryOrderIsOwn) {
  json answer = json::parse(R"([
    {"order_id":1,"type_id":34,"location_id":60003760,"is_buy_order":true,"volume_remain":100},
    {"order_id":2,"type_id":34,"location_id":60003760,"is_buy_order":true,"volume_remain":50},
    {"order_id":3,"type_id":34,"location_id":60003760,"is_buy_order":false,"volume_remain":70},
    {"order_id":4,"type_id":34,"location_id":60008494,"is_buy_order":true,"volume_remain":70},
    {"order_id":5,"type_id":36,"location_id":60003760,"is_buy_order":true,"volume_remain":70},
    {"order_id":6,"type_id":35,"location_id":60003760,"is_buy_order":true,"volume_remain":0},
    {"order_id":7,"type_id":35,"location_id":60003760,"is_buy_order":true,"volume_remain":-5},
    {"order_id":8,"type_id":35,"location_id":60003760,"is_buy_order":true,"volume_remain":2.5},
    {"order_id":9,"type_id":35,"location_id":60003760,"is_buy_order":true},
    {"order_id":10,"type_id":35,"location_id":60003760,"is_buy_order":true,"volume_remain":"9"},
    {"order_id":11,"type_id":37,"location_id":60003760,"is_buy_order":true,"volume_remain":9223372036854775807},
    {"order_id":12,"type_id":37,"location_id":60003760,"is_buy_order":true,"volume_remain":9}
  ])");
  StapleOrderTally tally;
  tally_staple_orders(answer, 60003760, {34, 35, 37}, tally);
  // This answer is no array, so 99 doesn't join the ids and the sums from the first call stand.
  tally_staple_orders(json::parse(R"({"order_id":99})"), 60003760, {34}, tally);
  EXPECT_EQ(tally.own_order_ids, (std::unordered_set<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(tally.units_on_order.at(34), 150);
  // at() throws on a missing key, so type 35 must have an entry even though its orders add
  // nothing.
  EXPECT_EQ(tally.units_on_order.at(35), 0) << "0, negative, fractional, missing or text add nothing";
  EXPECT_EQ(tally.units_on_order.at(37), std::numeric_limits<int64_t>::max()) << "the sum stops at the limit";
  EXPECT_FALSE(tally.units_on_order.contains(36));
}

}  // namespace
}  // namespace brelvix::domain
