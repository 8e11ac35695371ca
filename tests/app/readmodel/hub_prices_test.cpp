/*
 * Follows prices through their fallbacks: the chosen hub's Fuzzwork aggregates first, then the ESI
 * market price list for ids the hub cannot price. Both services are faked, so the tests can check
 * the resulting map and also which requests were made. Ids without a usable price are absent from
 * the map instead of being zero.
 */
#include "app/readmodel/hub_prices.hpp"

#include <gtest/gtest.h>

#include "core/settings.hpp"
#include "readmodel_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using testing::fuzzwork_aggregate;

class HubPricesTest : public ReadmodelTest {
 protected:
  void esi_prices(const json& list) {
    fake_.on("GET", "/markets/prices", testing::FakeResponse{.body = list.dump(), .content_type = "application/json"});
  }
  size_t esi_requests() { return fake_.count("GET", "/markets/prices"); }
};

// 34 has sell orders at the hub. 35 has none and takes the ESI average of 7.9. 36 has an average
// of 0 and 37 has no average, so both are left out: the adjusted price is not used for sell
// prices. 99 was not asked for and is not added.
TEST_F(HubPricesTest, SellPricesComeFromTheHubThenFromTheEsiAverage) {
  fuzzwork_.set_aggregate(34, fuzzwork_aggregate(5.06, 3, 4.9, 2));
  fuzzwork_.set_aggregate(35, fuzzwork_aggregate(8.0, 0, 7.5, 2));  // no sell orders
  esi_prices(json::array({{{"type_id", 35}, {"average_price", 7.9}, {"adjusted_price", 7.0}},
                          {{"type_id", 36}, {"average_price", 0}, {"adjusted_price", 12.5}},
                          {{"type_id", 37}, {"adjusted_price", 12.5}},
                          {{"type_id", 99}, {"average_price", 1.0}}}));

  PriceMap prices = hub_sell_prices(std::vector<int64_t>{34, 35, 36, 37});

  EXPECT_EQ(prices, (PriceMap{{34, 5.06}, {35, 7.9}}));
  ASSERT_FALSE(fuzzwork_.queries().empty());
  EXPECT_EQ(fuzzwork_.queries().front().station, "60003760") << "Jita without a hub preference";

  MarkedPriceMap marked = hub_sell_prices_marked(std::vector<int64_t>{34, 35, 36, 37});
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked.at(34).price, 5.06);
  EXPECT_FALSE(marked.at(34).average);
  EXPECT_EQ(marked.at(35).price, 7.9);
  EXPECT_TRUE(marked.at(35).average) << "nobody sells it at the hub";
}

// An average of 0 is still a number, so 36 does not move on to its adjusted price and gets none.
// 37 has no average and 38 has it as a text, so both use the adjusted price. The row of 39 is
// ignored because its id is written as 39.0.
TEST_F(HubPricesTest, BuyPricesAndItemValuesFallBackToTheAdjustedPrice) {
  fuzzwork_.set_aggregate(40, fuzzwork_aggregate(0, 0, 4.5, 2));  // buy orders only
  fuzzwork_.set_aggregate(41, fuzzwork_aggregate(6.0, 1, 5.0, 0));  // sell orders only
  esi_prices(json::array({{{"type_id", 36}, {"average_price", 0}, {"adjusted_price", 12.5}},
                          {{"type_id", 37}, {"adjusted_price", 12.5}},
                          {{"type_id", 38}, {"average_price", "3.0"}, {"adjusted_price", 2.0}},
                          {{"type_id", 39.0}, {"average_price", 3.0}}}));
  const std::vector<int64_t> ids{36, 37, 38, 39, 40, 41};

  // 41 has no buy orders and no ESI row, so it has no buy price, but as an item value it takes the
  // sell price of 6.
  EXPECT_EQ(hub_buy_prices(ids), (PriceMap{{37, 12.5}, {38, 2.0}, {40, 4.5}}));
  EXPECT_EQ(hub_item_values(ids), (PriceMap{{37, 12.5}, {38, 2.0}, {40, 4.5}, {41, 6.0}}));
}

TEST_F(HubPricesTest, TheChosenHubsStationIsAsked) {
  ASSERT_TRUE(core::pref_put("market_hub", json{{"station_id", 60008494}}));
  fuzzwork_.set_aggregate(34, fuzzwork_aggregate(5, 1, 4, 1));
  esi_prices(json::array());

  EXPECT_EQ(hub_sell_prices(std::vector<int64_t>{34}), (PriceMap{{34, 5.0}}));
  ASSERT_EQ(fuzzwork_.queries().size(), 1u);
  EXPECT_EQ(fuzzwork_.queries().front().station, "60008494");
  EXPECT_EQ(esi_requests(), 0u) << "everything priced by the hub";
}

// Two ids are asked for but only one price can come back, and the ESI list is still requested. The
// hub price of 5 must survive the ESI average of 99.
TEST_F(HubPricesTest, ARepeatedIdStillAsksEsi) {
  fuzzwork_.set_aggregate(34, fuzzwork_aggregate(5, 1, 4, 1));
  esi_prices(json::array({{{"type_id", 34}, {"average_price", 99.0}}}));

  EXPECT_EQ(hub_sell_prices(std::vector<int64_t>{34, 34}), (PriceMap{{34, 5.0}}));
  EXPECT_EQ(esi_requests(), 1u);
}

TEST_F(HubPricesTest, AnEmptyListReadsNothing) {
  EXPECT_TRUE(hub_sell_prices({}).empty());
  EXPECT_TRUE(hub_buy_prices({}).empty());
  EXPECT_TRUE(hub_item_values({}).empty());
  EXPECT_TRUE(fuzzwork_.queries().empty());
  EXPECT_EQ(esi_requests(), 0u);
}

TEST_F(HubPricesTest, AFailedEsiListLeavesTheHubPrices) {
  fuzzwork_.set_aggregate(34, fuzzwork_aggregate(5, 1, 4, 1));
  // The status is 200 but the body is an object instead of a list. 35 has no hub price, which is
  // what makes the ESI list necessary here.
  fake_.on("GET", "/markets/prices", testing::FakeResponse{.status = 200, .body = "{}", .content_type = "application/json"});

  EXPECT_EQ(hub_sell_prices(std::vector<int64_t>{34, 35}), (PriceMap{{34, 5.0}}));
}

}  // namespace
}  // namespace brelvix::app
