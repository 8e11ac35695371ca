/*
 * Checks how raw market JSON becomes a quote for one trading hub, and how the quotes of several
 * hubs are compared. Readers turn orders and history days into plain rows without rejecting bad
 * elements. The summary then takes the best prices from the orders of one station and a daily
 * volume from a window of history. The last step looks for the widest gain between the cheapest
 * sell and the best buy at different stations, as a percentage of the sell price.
 */
#include "domain/market/hub_quote.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/market/market_history.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr int64_t STATION = 60003760;

TEST(HubQuoteReaders, EveryFieldFallsBackToItsDefaultAndNoElementIsSkipped) {
  struct OrderCase {
    const char* element;
    HubOrderRow want;
  };
  // Values are not coerced: a numeric string gives 0, and 1 or "true" does not count as a buy
  // order. The id 9223372036854775808 is one past the largest int64_t and must become 0 instead of
  // wrapping, while the smallest int64_t is still accepted.
  const OrderCase orders[] = {
      {R"({"price":5.5,"location_id":60003760,"is_buy_order":true})", {5.5, STATION, true}},
      {R"({"price":7,"location_id":1.5,"is_buy_order":1})", {7, 0, false}},
      {R"({"price":"7","location_id":9223372036854775808,"is_buy_order":"true"})", {0, 0, false}},
      {R"({"location_id":-9223372036854775808})", {0, INT64_MIN, false}},
      {R"([1,2])", {}},
      {R"(null)", {}},
  };
  for (const OrderCase& c : orders) EXPECT_EQ(read_hub_order_row(json::parse(c.element)), c.want) << c.element;

  struct DayCase {
    const char* element;
    HubHistoryDay want;
  };
  // A missing or mistyped low or high stays empty, so it cannot be mistaken for a price of 0. JSON
  // reads 1e3 as a floating-point number, and it still counts as a volume of 1000.
  const DayCase days[] = {
      {R"({"date":"2025-03-31","average":5,"volume":300,"lowest":4.5,"highest":6})", {"2025-03-31", 5, 300, 4.5, 6}},
      {R"({"date":20250331,"average":"5","volume":null,"lowest":"4"})", {"", 0, 0, std::nullopt, std::nullopt}},
      {R"({"average":5.25,"volume":1e3,"highest":6})", {"", 5.25, 1000, std::nullopt, 6}},
      {R"("2025-03-31")", {}},
  };
  for (const DayCase& c : days) EXPECT_EQ(read_history_row_for_hub(json::parse(c.element)), c.want) << c.element;

  // The bare 7 and the empty object still produce rows, so the count matches the array; a body
  // that is not an array gives none.
  EXPECT_EQ(read_hub_order_rows(json::parse(R"([{"price":1},7,{}])")).size(), 3u);
  EXPECT_TRUE(read_hub_order_rows(json::parse(R"({"price":1})")).empty());
  EXPECT_EQ(read_hub_history_days(json::parse(R"([{},{},[]])")).size(), 3u);
  EXPECT_TRUE(read_hub_history_days(json::parse(R"("2025")")).empty());
}

std::vector<HubHistoryDay> days_between(std::string_view first, int count, double volume) {
  std::vector<HubHistoryDay> days;
  // Stepping back by a negative number of days moves forward, so the largest offset, made first,
  // is the latest date.
  for (int i = count - 1; i >= 0; --i) days.push_back({date_days_before(first, -i), 5, volume, 4, 6});
  return days;  // newest first, as ESI may list them
}

TEST(SummarizeHubQuote, TheWindowEndsOnTheLatestDayAndTheVolumeIsSpreadOverItsLength) {
  // 2025-01-01 to 2025-03-31: the window is 2025-03-02 to 2025-03-31.
  std::vector<HubHistoryDay> quarter = days_between("2025-01-01", 90, 10);
  HubQuote quote = summarize_hub_quote(STATION, "Jita", {}, quarter, 30);
  // Both ends count: 30 days ending on 31 March begin on 2 March. The end comes from the data, not
  // from a clock.
  ASSERT_EQ(quote.history.size(), 30u);
  EXPECT_EQ(quote.history.front().date, "2025-03-31");
  EXPECT_EQ(quote.history.back().date, "2025-03-02");
  EXPECT_EQ(quote.daily_volume, 10);

  struct Case {
    const char* label;
    std::vector<HubHistoryDay> days;
    size_t window;
    double daily_volume;
  };
  // Volume is divided by the 30 days asked for, not by the days that traded: 300 units over 3 days
  // give 10 a day, not 100. As text "someday" sorts after any date starting with a digit, so it
  // becomes the latest date, and no window can be counted back from it.
  const Case cases[] = {
      {"3 trading days of 300 units", {{"2025-03-29", 5, 100}, {"2025-03-30", 5, 150}, {"2025-03-31", 5, 50}}, 3, 10},
      {"all volumes 0", {{"2025-03-30", 5, 0}, {"2025-03-31", 5, 0}}, 2, 0},
      {"no days", {}, 0, 0},
      {"a latest date that doesn't parse", {{"2025-03-31", 5, 30}, {"someday", 5, 30}}, 0, 0},
      {"a date just outside", {{"2025-03-01", 5, 30}, {"2025-03-31", 5, 30}}, 1, 1},
  };
  for (const Case& c : cases) {
    HubQuote got = summarize_hub_quote(STATION, "Jita", {}, c.days, 30);
    EXPECT_EQ(got.history.size(), c.window) << c.label;
    EXPECT_EQ(got.daily_volume, c.daily_volume) << c.label;
  }
}

TEST(SummarizeHubQuote, OnlyTheStationsOrdersSetItsBestPrices) {
  // The other station's sell at 2 and buy at 7.5 would both beat the local prices of 8 and 7, so
  // either one leaking in would show.
  const std::vector<HubOrderRow> orders = {{10, STATION, false}, {8, STATION, false}, {2, 60000001, false},
                                           {7, STATION, true},   {7.5, 60000001, true}, {6, STATION, true}};
  HubQuote quote = summarize_hub_quote(STATION, "Jita", orders, {}, 30);
  EXPECT_EQ(quote.name, "Jita");
  EXPECT_EQ(quote.station_id, STATION);
  EXPECT_EQ(quote.sell, 8);
  EXPECT_EQ(quote.buy, 7);
  HubQuote sells_only = summarize_hub_quote(STATION, "Jita", std::vector<HubOrderRow>{{10, STATION, false}}, {}, 30);
  EXPECT_EQ(sells_only.sell, 10);
  // A side without orders stays empty instead of becoming a price of 0.
  EXPECT_FALSE(sells_only.buy);
}

HubQuote hub(int64_t station, std::optional<double> sell, std::optional<double> buy) {
  return {"hub", station, sell, buy, {}, 0};
}

TEST(PickBestHubs, TheBestBuyAgainstTheCheapestSellAtAnotherStation) {
  struct Case {
    const char* label;
    std::vector<HubQuote> quotes;
    std::optional<double> want;
  };
  // The gain is (120 - 100) / 100, or 20 %, and it may be negative. Ties go to the first hub for
  // sells and the last for buys. The cheapest and the best hub are chosen independently, and if
  // they are the same hub there is no result, even when another pair would pay: with sells of 110
  // and 100 and equal buys of 120, the second hub wins both. A lowest sell of 0 gives nothing, as
  // it would be the divisor.
  const Case cases[] = {
      {"Amarr buys over Jita's sell", {hub(1, 100, 90), hub(2, 110, 120)}, 20},
      {"one hub has both best prices", {hub(1, 100, 130), hub(2, 110, 120)}, std::nullopt},
      {"equal sells: the earlier is the cheapest", {hub(1, 100, 90), hub(2, 100, 120), hub(3, 150, 95)}, 20},
      {"equal sells, the earlier buys best", {hub(1, 100, 120), hub(2, 100, 90)}, std::nullopt},
      {"equal buys: the later is the best", {hub(1, 100, 120), hub(2, 110, 120)}, 20},
      {"equal buys, the later sells cheapest", {hub(1, 110, 120), hub(2, 100, 120)}, std::nullopt},
      {"a lowest sell of 0", {hub(1, 0, 90), hub(2, 110, 120)}, std::nullopt},
      {"the best buy under the cheapest sell", {hub(1, 100, 90), hub(2, 110, 98)}, -2},
      {"no sells anywhere", {hub(1, std::nullopt, 90), hub(2, std::nullopt, 98)}, std::nullopt},
      {"no buys anywhere", {hub(1, 100, std::nullopt), hub(2, 110, std::nullopt)}, std::nullopt},
      {"no hubs", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<double> got = pick_best_hubs(c.quotes);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.label;
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.want) << c.label;
    }
  }
}

}  // namespace
}  // namespace brelvix::domain
