/*
 * Covers the pure parsing side of Fuzzwork answers, with no service or clock: single figures,
 * type-id keys, whole bodies, and the best price on each side of the market. Bad input yields an
 * empty optional rather than an error, and these tests fix where that line is drawn. The price
 * helpers work on an aggregate already read, so their tests go through read_fuzzwork_aggregate()
 * first.
 */
#include "app/readmodel/fuzzwork_answer.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using nlohmann::json;

struct NumberCase {
  const char* name;
  json value;
  std::optional<double> want;
};

// A text must be a number as a whole: "1e3" gives 1000, while a leading blank is refused. A
// boolean is not taken as 0 or 1.
TEST(AggregateNumber, TakesJsonNumbersAndNumericTexts) {
  const NumberCase cases[] = {
      {"float", 5.06, 5.06},
      {"unsigned", json(uint64_t{7}), 7.0},
      {"signed", json(int64_t{-3}), -3.0},
      {"text", "5.06", 5.06},
      {"text with exponent", "1e3", 1000.0},
      {"text with a blank", " 5", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"empty text", "", std::nullopt},
      {"null", nullptr, std::nullopt},
      {"boolean", true, std::nullopt},
      {"array", json::array({1}), std::nullopt},
      {"object", json::object(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(aggregate_number(c.value), c.want) << c.name;
}

TEST(FuzzworkTypeKey, ReadsAnOptionalSignAndDigitsOnly) {
  EXPECT_EQ(fuzzwork_type_key("34"), 34);
  EXPECT_EQ(fuzzwork_type_key("+34"), 34);
  EXPECT_EQ(fuzzwork_type_key("-7"), -7);
  // The last key has 20 digits and exceeds the int64_t range; it must be refused, not wrapped or
  // clamped.
  for (const char* bad : {"", "+", "abc", "34a", " 34", "3.4", "99999999999999999999"}) {
    EXPECT_EQ(fuzzwork_type_key(bad), std::nullopt) << bad;
  }
}

// The key decides whether a member is kept, not its value: "35": null stays as an entry without
// figures, while "tritanium" is dropped despite its price.
TEST(ReadFuzzworkAnswer, KeepsTheMembersWhoseKeysAreTypeIds) {
  auto answer = read_fuzzwork_answer(
      R"({"+34": {"sell": {"min": "5.06", "orderCount": "3"}, "buy": {"max": 4.5, "orderCount": 0}},
          "tritanium": {"sell": {"min": "1"}}, "35": null})");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->size(), 2u);
  EXPECT_EQ((*answer)[0].first, 34);
  EXPECT_EQ((*answer)[0].second.sell.min, 5.06);
  EXPECT_EQ((*answer)[0].second.buy.order_count, 0.0);
  EXPECT_EQ((*answer)[1].first, 35);
  EXPECT_FALSE((*answer)[1].second.sell.min);
}

TEST(ReadFuzzworkAnswer, RefusesBodiesThatAreNoJsonObject) {
  for (const char* body : {"", "<html>busy</html>", "[1, 2]", "\"text\"", "{\"34\": "}) {
    EXPECT_FALSE(read_fuzzwork_answer(body)) << body;
  }
}

struct PriceCase {
  const char* name;
  json sell;
  std::optional<double> want;
};

// Both conditions must hold. A price of 5.06 with an order count of zero, or with no count, gives
// nothing, since a figure without orders is no offer.
TEST(LowestSell, NeedsAPriceAboveZeroAndSellOrders) {
  const PriceCase cases[] = {
      {"numeric texts", {{"min", "5.06"}, {"orderCount", "3"}}, 5.06},
      {"numbers", {{"min", 2.5}, {"orderCount", 1}}, 2.5},
      {"no orders", {{"min", "5.06"}, {"orderCount", "0"}}, std::nullopt},
      {"order count missing", {{"min", "5.06"}}, std::nullopt},
      {"price zero", {{"min", 0}, {"orderCount", 4}}, std::nullopt},
      {"price not a number", {{"min", "n/a"}, {"orderCount", 4}}, std::nullopt},
  };
  for (const auto& c : cases) {
    FuzzworkAggregate aggregate = read_fuzzwork_aggregate({{"sell", c.sell}});
    EXPECT_EQ(lowest_sell(aggregate), c.want) << c.name;
  }
}

TEST(HighestBuy, ReadsTheBuySide) {
  FuzzworkAggregate aggregate = read_fuzzwork_aggregate(
      {{"buy", {{"max", "4.5"}, {"orderCount", "2"}}}, {"sell", {{"min", "9"}, {"orderCount", "0"}}}});
  EXPECT_EQ(highest_buy(aggregate), 4.5);
  // The sides are judged separately: a sell price of 9 with zero orders is ignored while the buy
  // side still counts.
  EXPECT_EQ(lowest_sell(aggregate), std::nullopt);
}

}  // namespace
}  // namespace brelvix::app
