/*
 * Feeds a fake Fuzzwork with order counts and lowest sells, one aggregate per type, and checks
 * which types one fetch_hub_sell_prices call gives a price. A failing station must give no map at
 * all.
 */
#include "app/industry/hub_sell_prices.hpp"

#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

struct SellCase {
  const char* what;
  json order_count;
  json min;
  std::optional<double> price;
};

TEST_F(IndustryTest, OnlyAWholeOrderCountOfOneOrMoreAndALowestSellAbove0Price) {
  const SellCase cases[] = {
      {"numbers", 3, 12.5, 12.5},
      {"texts", "3", "12.5", 12.5},
      {"a signed text", "+3", 12.5, 12.5},
      {"no orders", 0, 12.5, std::nullopt},
      {"a fraction", 3.0, 12.5, std::nullopt},
      {"a fraction as text", "3.0", 12.5, std::nullopt},
      {"a sign alone", "+", 12.5, std::nullopt},
      {"no price", 3, 0, std::nullopt},
      {"a price that is no number", 3, "n/a", std::nullopt},
  };
  std::vector<int64_t> types;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // One id per row, from 100 up: "no orders", the fourth row, is type 103.
    int64_t type_id = 100 + static_cast<int64_t>(i);
    types.push_back(type_id);
    fuzzwork_.set_aggregate(type_id, {{"sell", {{"orderCount", cases[i].order_count}, {"min", cases[i].min}}}});
  }
  // A failed fetch becomes an empty map, so the rows that expect a price fail one by one.
  domain::PriceMap prices = fetch_hub_sell_prices(JITA_STATION, types).value_or(domain::PriceMap{});
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto found = prices.find(types[i]);
    EXPECT_EQ(found == prices.end() ? std::nullopt : std::optional<double>(found->second), cases[i].price)
        << cases[i].what;
  }
}

TEST_F(IndustryTest, WithoutAnAnswerFromFuzzworkNoTypeHasAPrice) {
  fuzzwork_.set_aggregate(TRITANIUM, testing::fuzzwork_aggregate(5, 3, 4, 3));
  fuzzwork_.fail_station(AMARR_STATION);
  const int64_t types[] = {TRITANIUM};
  // std::nullopt says the hub wasn't read, which an empty map, read but without prices, would not.
  EXPECT_EQ(fetch_hub_sell_prices(AMARR_STATION, types), std::nullopt);
  EXPECT_EQ(fetch_hub_sell_prices(JITA_STATION, types), (domain::PriceMap{{TRITANIUM, 5}}));
}

}  // namespace
}  // namespace brelvix::app
