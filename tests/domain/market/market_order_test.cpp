/*
 * Checks how a market order is read from JSON and how orders are gathered into one book per type
 * at a hub. There are two readers, one for nlohmann values and one for simdjson elements, and a
 * shared table holds them to the same answers by way of describe. The book tests skip the readers
 * and build orders in memory with the order helper. They cover the best price on each side, its
 * volume, the counts, and which orders are left out.
 */
#include "domain/market/market_order.hpp"
#include "domain/market/order_book.hpp"

#include <simdjson.h>

#include <array>
#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// Orders from the order helper are placed here unless a test names another location, and the books
// are built for this id.
constexpr int64_t HUB = 60003760;

// Text that is not valid JSON throws in json::parse, so a case can only test how well-formed
// values are read.
std::optional<MarketOrder> read(const char* text) { return read_market_order(json::parse(text)); }

TEST(ReadMarketOrder, ReadsAnEsiElement) {
  auto order = read(R"({"order_id": 6543210987, "type_id": 34, "price": 5.25, "is_buy_order": true,
      "volume_remain": 1200, "location_id": 60003760, "issued": "2026-12-01T10:00:00Z", "range": "station"})");
  ASSERT_TRUE(order);
  EXPECT_EQ(order->order_id, 6543210987);
  EXPECT_EQ(order->type_id, 34);
  EXPECT_EQ(order->price, 5.25);
  EXPECT_TRUE(order->is_buy_order);
  EXPECT_EQ(order->volume_remain, 1200);
  EXPECT_EQ(order->location_id, HUB);
  EXPECT_EQ(order->issued, "2026-12-01T10:00:00Z");
}

// Both ids must be whole numbers other than 0 that fit int64_t. 18446744073709551615 is above that
// range, and text such as "34" is not converted. A document that is no object is refused as well.
TEST(ReadMarketOrder, NeedsAnOrderIdAndAWholeTypeId) {
  constexpr const char* kUnread[] = {
      R"({"order_id": 0, "type_id": 34})",
      R"({"type_id": 34})",
      R"({"order_id": 1})",
      R"({"order_id": 1, "type_id": 34.5})",
      R"({"order_id": 1, "type_id": "34"})",
      R"({"order_id": 1, "type_id": 0})",
      R"({"order_id": 1, "type_id": 18446744073709551615})",
      R"({"order_id": 2.5, "type_id": 34})",
      R"([1, 34])",
      R"(null)",
  };
  for (const char* text : kUnread) EXPECT_FALSE(read(text)) << text;
}

// A bad optional field falls back alone and doesn't cost the order. Numbers aren't taken from
// text, nor a flag from 1 or "true", but a whole number will do as a price. Negative values are
// kept, even as an order id, and an empty issue time still counts as present.
TEST(ReadMarketOrder, OtherFieldsFallBackWhenMissingOrMistyped) {
  struct Case { const char* text; double price; bool buy; int64_t volume; int64_t location; bool issued; };
  const Case kCases[] = {
      {R"({"order_id": 1, "type_id": 34})", 0, false, 0, 0, false},
      {R"({"order_id": 1, "type_id": 34, "is_buy_order": "true"})", 0, false, 0, 0, false},
      {R"({"order_id": 1, "type_id": 34, "is_buy_order": 1})", 0, false, 0, 0, false},
      {R"({"order_id": 1, "type_id": 34, "price": 7, "volume_remain": 3.5})", 7, false, 0, 0, false},
      {R"({"order_id": 1, "type_id": 34, "price": "7", "volume_remain": -4})", 0, false, -4, 0, false},
      {R"({"order_id": 1, "type_id": 34, "location_id": 9223372036854775808})", 0, false, 0, 0, false},
      {R"({"order_id": 1, "type_id": 34, "location_id": -60003760, "issued": 5})", 0, false, 0, -60003760, false},
      {R"({"order_id": -1, "type_id": 34, "issued": ""})", 0, false, 0, 0, true},
  };
  for (const Case& c : kCases) {
    auto order = read(c.text);
    // The assertion ends the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(order) << c.text;
    EXPECT_EQ(order->price, c.price) << c.text;
    EXPECT_EQ(order->is_buy_order, c.buy) << c.text;
    EXPECT_EQ(order->volume_remain, c.volume) << c.text;
    EXPECT_EQ(order->location_id, c.location) << c.text;
    EXPECT_EQ(order->issued.has_value(), c.issued) << c.text;
  }
}

// Every field, the price's sign included, so two readings compare as text.
std::string describe(const std::optional<MarketOrder>& order) {
  if (!order) return "none";
  // The sign is printed apart because 0.0 and -0.0 compare equal and a plain comparison would miss
  // the difference. The price itself is written with as many digits as it takes to read the same
  // double back, so distinct prices give distinct text.
  return fmt::format("{} {} {}{} {} {} {} {}", order->order_id, order->type_id, std::signbit(order->price) ? "-" : "+",
                     std::fabs(order->price), order->is_buy_order, order->volume_remain, order->location_id,
                     order->issued.value_or("(no issue time)"));
}

// The two parsers don't treat a repeated key alike: nlohmann keeps the last value, while a
// simdjson element still holds each of them. The element reader therefore can't stop at the first
// match, and a later bad value has to undo an earlier good one.
TEST(ReadMarketOrder, ThePageElementReaderReadsAsTheJsonReader) {
  struct Case {
    const char* text;
    // A view rather than a C string, because one expected answer contains a NUL character, at
    // which a C string would end.
    std::string_view want;
  };
  using namespace std::string_view_literals;
  const Case kCases[] = {
      {R"({"order_id": 6543210987, "type_id": 34, "price": 5.25, "is_buy_order": true, "volume_remain": 1200,
          "location_id": 60003760, "issued": "2026-12-01T10:00:00Z", "range": "station", "duration": 90})",
       "6543210987 34 +5.25 true 1200 60003760 2026-12-01T10:00:00Z"},
      // Of a key named twice the last counts, even when it is mistyped.
      {R"({"order_id": 1, "type_id": 34, "price": 5, "price": "5"})", "1 34 +0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 0, "type_id": 34, "is_buy_order": true, "is_buy_order": 1})",
       "1 34 +0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 34, "type_id": 0})", "none"},
      {R"({"order_id": 1, "type_id": 34, "issued": "2026-12-01T10:00:00Z", "issued": null})",
       "1 34 +0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 34, "volume_remain": 2.5, "volume_remain": 7})", "1 34 +0 false 7 0 (no issue time)"},
      // -0 is the integer 0; -0.0 a float that keeps its sign.
      {R"({"order_id": 1, "type_id": -0})", "none"},
      {R"({"order_id": -0, "type_id": 34})", "none"},
      {R"({"order_id": 1, "type_id": 34, "price": -0})", "1 34 +0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 34, "price": -0.0, "volume_remain": -0.0})", "1 34 -0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 34, "price": 1e-400})", "1 34 +0 false 0 0 (no issue time)"},
      {R"({"order_id": 1, "type_id": 34, "price": 1.7976931348623157e308})",
       "1 34 +1.7976931348623157e+308 false 0 0 (no issue time)"},
      // Above the signed range an integer is no integer, but still a price.
      {R"({"order_id": 9223372036854775808, "type_id": 34})", "none"},
      {R"({"order_id": 1, "type_id": 34, "price": 18446744073709551615, "location_id": 9223372036854775808})",
       "1 34 +1.8446744073709552e+19 false 0 0 (no issue time)"},
      {R"({"order_id": -9223372036854775808, "type_id": 9223372036854775807})",
       "-9223372036854775808 9223372036854775807 +0 false 0 0 (no issue time)"},
      {R"({"order\u005fid": 1, "type_id": 34, "issued": "\u00e9\u0000"})", "1 34 +0 false 0 0 \xc3\xa9\0"sv},
      {R"({"order_id": 1, "type_id": 34, "issued": 20261201})", "1 34 +0 false 0 0 (no issue time)"},
      {R"([1, 34])", "none"},
      {R"("order")", "none"},
      {R"(null)", "none"},
  };
  // A simdjson element refers to memory of its parser and is valid until the next parse, so each
  // element is read within its own pass of the loop.
  simdjson::dom::parser parser;
  for (const Case& c : kCases) {
    std::string want(c.want);
    EXPECT_EQ(describe(read(c.text)), want) << c.text;
    simdjson::dom::element element;
    // The escape for NUL is six ordinary characters in the raw literal, so strlen still measures
    // the whole text.
    ASSERT_EQ(parser.parse(c.text, std::strlen(c.text)).get(element), simdjson::SUCCESS) << c.text;
    EXPECT_EQ(describe(read_market_order(element)), want) << c.text;
  }
}

// The values follow the order in which MarketOrder declares its fields, so a field moved or
// inserted there must be followed here.
MarketOrder order(int64_t id, int64_t type, double price, bool buy, int64_t volume, int64_t location = HUB) {
  return {id, type, price, buy, volume, location, std::nullopt};
}

// Units are summed at the top price alone: 5 + 7 = 12, without the 100 at 9.99. The three
// sequences put the lower bid last, first and in the middle, so the sum has to start afresh when a
// better price turns up and ignore a worse one between equals.
TEST(BuildHubOrderBooks, BestBuySumsTheUnitsAtTheTopPriceInAnyOrder) {
  const MarketOrder a = order(1, 34, 10.00, true, 5);
  const MarketOrder b = order(2, 34, 10.00, true, 7);
  const MarketOrder low = order(3, 34, 9.99, true, 100);
  const std::array<std::array<MarketOrder, 3>, 3> kOrders = {{{a, b, low}, {low, a, b}, {a, low, b}}};
  for (const auto& orders : kOrders) {
    OrderBooks books = build_hub_order_books(orders, {}, HUB);
    ASSERT_EQ(books.size(), 1u);
    const OrderBook& book = books.at(34);
    EXPECT_EQ(book.type_id, 34);
    EXPECT_EQ(book.best_buy, 10.00);
    EXPECT_EQ(book.best_buy_volume, 12) << "first price " << orders[0].price;
    EXPECT_EQ(book.buy_orders, 3);
    EXPECT_TRUE(book.sells.empty());
    // An empty sell side reads as infinity, so that any finite price is cheaper.
    EXPECT_EQ(book.best_sell, INFINITY);
    EXPECT_EQ(book.sell_orders, 0);
  }
}

// The two sells at 11 stay in list order, volume 2 before volume 3, so the sort has to be stable
// or break ties by position.
TEST(BuildHubOrderBooks, SellsComeCheapestFirstKeepingListOrderAtOnePrice) {
  const MarketOrder orders[] = {order(1, 35, 12, false, 1), order(2, 35, 11, false, 2), order(3, 35, 11, false, 3)};
  OrderBooks books = build_hub_order_books(orders, {}, HUB);
  const OrderBook& book = books.at(35);
  ASSERT_EQ(book.sells.size(), 3u);
  EXPECT_EQ(book.sells[0].price, 11);
  EXPECT_EQ(book.sells[0].volume, 2);
  EXPECT_EQ(book.sells[1].price, 11);
  EXPECT_EQ(book.sells[1].volume, 3);
  EXPECT_EQ(book.sells[2].price, 12);
  EXPECT_EQ(book.best_sell, 11);
  EXPECT_EQ(book.sell_orders, 3);
  // An empty buy side reads as 0, not infinity: each side's empty value is one that any real offer
  // beats.
  EXPECT_EQ(book.best_buy, 0);
  EXPECT_EQ(book.best_buy_volume, 0);
  EXPECT_EQ(book.buy_orders, 0);
}

// Skipped orders must not even create a book: types 34 and 36 have no entry at all. For type 37
// the own bid of 70 is ignored, which leaves 60 as the best and a count of 1.
TEST(BuildHubOrderBooks, OrdersElsewhereAndThePlayersOwnLeaveNoTrace) {
  const MarketOrder orders[] = {
      order(1, 34, 5, true, 10, 60008494),  // another station
      order(2, 36, 50, false, 10),  // the player's own
      order(3, 37, 60, true, 10),
      order(4, 37, 70, true, 10),  // the player's own, above the best competitor
  };
  OrderBooks books = build_hub_order_books(orders, {2, 4}, HUB);
  ASSERT_EQ(books.size(), 1u);
  EXPECT_EQ(books.at(37).best_buy, 60);
  EXPECT_EQ(books.at(37).buy_orders, 1);
}

// INT64_MAX + 5 would overflow, which is undefined for signed integers, so the volume stops at the
// limit. A price that is not a number still counts as an order but can't become the best. It must
// also sort after real prices: a bare less-than gives NaN no place in the order, which std::sort
// and std::stable_sort need.
TEST(BuildHubOrderBooks, HugeVolumesSaturateAndOddPricesStayCounted) {
  const MarketOrder orders[] = {
      order(1, 34, 10, true, INT64_MAX), order(2, 34, 10, true, 5),
      order(3, 34, NAN, true, 1), order(4, 34, NAN, false, 1), order(5, 34, 4, false, 1),
  };
  OrderBooks books = build_hub_order_books(orders, {}, HUB);
  const OrderBook& book = books.at(34);
  EXPECT_EQ(book.best_buy_volume, INT64_MAX);
  EXPECT_EQ(book.buy_orders, 3);
  EXPECT_EQ(book.best_sell, 4);
  ASSERT_EQ(book.sells.size(), 2u);
  EXPECT_EQ(book.sells[0].price, 4);
  EXPECT_TRUE(std::isnan(book.sells[1].price));
}

}  // namespace
}  // namespace brelvix::domain
