// The LP scan's valuation steps over records made here: which offers can be valued, the
// first ranking, the products asked about, the final prices and the valued offers.
#include "app/lp/lp_scan_valuation.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using domain::LpOffer;

// Checks the valuation steps on hand-made offers, all from corporation 1000035, without requests
// or files. The steps feed each other: the types of the offers decide which facts and prices are
// needed, unvaluable offers are dropped, and a first ranking picks the products whose final prices
// go into the valued offers. A ranking is a list of positions in the offers vector, not of offer
// ids, so the offers must keep their places between ranking and valuing.
LpOffer offer(int64_t offer_id, int64_t type_id, int64_t lp_cost, int64_t quantity = 1, double isk_cost = 0,
              std::vector<domain::LpRequiredType> required = {}) {
  return {offer_id, 1000035, type_id, quantity, lp_cost, isk_cost, std::move(required)};
}

// Takes the courier's cost per jump out, so the expected profits below depend on prices, fees and
// costs alone.
domain::IndustrySettings no_courier() {
  domain::IndustrySettings settings;
  settings.per_jump = 0;
  return settings;
}

TEST(LpOfferTypes, ProductsAndHandInsOnceEachInOrder) {
  // 34 is both a product and a hand-in, and 35 is handed in for both offers, so five mentions give
  // three types.
  std::vector<LpOffer> offers = {offer(1, 34, 10, 1, 0, {{35, 2}, {34, 1}}), offer(2, 36, 10, 1, 0, {{35, 1}})};
  EXPECT_EQ(lp_offer_types(offers), (std::vector<int64_t>{34, 35, 36}));
}

TEST(DropUnvaluableLpOffers, NoLpCostNoFactsOrABlueprint) {
  // Offer 2 costs no LP, the type of offer 3 has no facts and offer 4 is a blueprint. The other
  // two stay, in their order.
  std::vector<LpOffer> offers = {offer(1, 34, 10), offer(2, 34, 0), offer(3, 99, 10), offer(4, 691, 10),
                                 offer(5, 35, 5)};
  LpItemFactMap facts = {{34, {"Tritanium", "Material", 0.01}},
                         {35, {"Pyerite", "Material", 0.01}},
                         {691, {"Rifter Blueprint", "Blueprint", 0.01}}};
  // Edits the vector in place, so positions taken before this call would no longer fit.
  drop_unvaluable_lp_offers(offers, facts);
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].offer_id, 1);
  EXPECT_EQ(offers[1].offer_id, 5);
}

TEST(LpCourier, OnlyAStationWithAKnownRouteCarriesJumps) {
  std::map<int64_t, domain::LpCorporation> corporations;
  corporations[1].station = "Jita IV - Moon 4";
  corporations[1].hub_jumps = 7;
  corporations[2].hub_jumps = 7;  // no station
  corporations[3].station = "Otela";
  domain::IndustrySettings settings;
  EXPECT_EQ(lp_courier(corporations, settings, 1).jumps, 7);
  EXPECT_EQ(lp_courier(corporations, settings, 1).per_jump, settings.per_jump);
  EXPECT_EQ(lp_courier(corporations, settings, 1).own_per_m3, 0);
  // 2 has jumps but no station, 3 has a station but no jumps, and 4 isn't in the map at all. Each
  // gives 0 jumps.
  for (int64_t corporation : {2, 3, 4}) EXPECT_EQ(lp_courier(corporations, settings, corporation).jumps, 0);
}

TEST(RankLpOffers, BestIskPerLpFirstAndInstantOnlyOffersStay) {
  std::vector<LpOffer> offers = {offer(1, 34, 100), offer(2, 35, 100), offer(3, 36, 100), offer(4, 37, 100),
                                 offer(5, 38, 100, 1, 100)};
  // With a fee of 0.5, listing leaves 500 ISK for 34 and 36 and 1,500 for 35, each for 100 LP: 5,
  // 15 and 5 per LP. 38 leaves 50 against its cost of 100.
  domain::LpPriceBook book;
  book.product_prices = {{34, 1000}, {35, 3000}, {36, 1000}, {37, 50}, {38, 100}};
  book.instant_prices = {{37, 5000}};  // listing loses, selling to a buy order pays
  book.listing_fee = 0.5;
  // 38 pays nothing either way: dropped.
  std::vector<size_t> ranked = rank_lp_offers(offers, book, {}, no_courier());
  // Positions, not ids: 3 is offer 4, put first by its buy orders at 5,000. Offers 1 and 3 tie at
  // 5 per LP and keep their order.
  EXPECT_EQ(ranked, (std::vector<size_t>{3, 1, 0, 2}));
}

TEST(LpProductsToCheck, EachProductOnceUpToTheLimit) {
  std::vector<LpOffer> offers;
  std::vector<size_t> ranked;
  for (int64_t i = 0; i < 450; ++i) {
    // Whole-number division rounds odd numbers down: 0 and 1 both give 1000, 2 and 3 give 1002,
    // and 449 gives 1448.
    offers.push_back(offer(i, 1000 + i / 2 * 2, 10));  // two offers per product...
    ranked.push_back(static_cast<size_t>(i));
  }
  // This offer stands at position 450, past 400 offers but not past 400 products, so it must still
  // be taken. The limit counts products.
  offers.push_back(offer(999, 5000, 10));
  ranked.push_back(450);
  std::vector<int64_t> products = lp_products_to_check(offers, ranked);
  ASSERT_EQ(products.size(), 226u);  // ...225 of them, then the last
  EXPECT_EQ(products.front(), 1000);
  EXPECT_EQ(products.back(), 5000);

  offers.clear();
  ranked.clear();
  // One product more than the limit: 1000 to 1399 are taken and 1400 is left out.
  for (int64_t i = 0; i < 401; ++i) {
    offers.push_back(offer(i, 1000 + i, 10));
    ranked.push_back(static_cast<size_t>(i));
  }
  products = lp_products_to_check(offers, ranked);
  ASSERT_EQ(products.size(), LP_PRODUCTS_CHECKED);
  EXPECT_EQ(products.back(), 1399);
}

TEST(FinalLpPrices, TheLowerOfTheAskAndTheMonthsWeightedPrice) {
  LpSales sales;
  sales[1].weighted_price = 900;
  sales[3].weighted_price = 1200;
  sales[4].weighted_price = 700;
  std::unordered_map<int64_t, double> sells = {{1, 1000}, {2, 1000}, {3, 1000}};
  // 1 sold for less than its ask, so 900. 2 has no sales and 3 sold for more, so both keep the ask
  // of 1,000. 4 has only its sales price of 700, and 5 has neither and is left out.
  auto prices = final_lp_prices({1, 2, 3, 4, 5}, sells, sales);
  EXPECT_EQ(prices, (std::unordered_map<int64_t, double>{{1, 900}, {2, 1000}, {3, 1000}, {4, 700}}));
}

// Holds everything value_lp_offers needs as members, so a test can change one and value again. The
// value helper passes the members as they are at the call and ranks the offers as given, so any
// other order in the result comes from value_lp_offers.
class ValueLpOffers : public ::testing::Test {
 protected:
  ValueLpOffers() {
    book_.listing_fee = 0;
    book_.product_prices = {{34, 1000}, {35, 200}};
    book_.instant_prices = {{35, 300}};
    sells_ = {{34, 1000}, {35, 200}, {36, 50}};
    facts_ = {{34, {"Tritanium", "Material", 0.01}}, {35, {"Pyerite", "Material", 0.01}}};
    sales_[34].avg_daily_volume = 50;
    // Bo has the most points, but with another corporation, so Bo is no holder here. Ava and Di
    // are one point short of an offer at 3,000 LP.
    balances_ = {{"Ava", 1000035, 2999}, {"Bo", 1000036, 50000}, {"Cy", 1000035, 7000}, {"Di", 1000035, 2999}};
  }
  std::vector<domain::ValuedLpOffer> value(const std::vector<LpOffer>& offers) {
    std::vector<size_t> ranked;
    for (size_t i = 0; i < offers.size(); ++i) ranked.push_back(i);
    return value_lp_offers(offers, ranked, {book_, corporations_, settings_, facts_, sells_, sales_, balances_});
  }

  domain::LpPriceBook book_;
  std::map<int64_t, domain::LpCorporation> corporations_;
  domain::IndustrySettings settings_ = no_courier();
  LpItemFactMap facts_;
  std::unordered_map<int64_t, double> sells_;
  LpSales sales_;
  std::vector<domain::LpBalance> balances_;
};

TEST_F(ValueLpOffers, TheOfferCarriesItsHoldersInputsPriceAndAWeeksRedemptions) {
  std::vector<domain::ValuedLpOffer> valued = value({offer(7, 34, 3000, 10, 0, {{36, 4}, {77, 1}})});
  // 77 has no price: the whole offer can't be valued.
  EXPECT_TRUE(valued.empty());
  sells_[77] = 1;
  // Hand-ins are costed from the book's own input prices, which the constructor leaves empty, so
  // the sells are copied in once 77 has a price.
  book_.input_prices = sells_;
  valued = value({offer(7, 34, 3000, 10, 0, {{36, 4}, {77, 1}})});
  ASSERT_EQ(valued.size(), 1u);
  const domain::ValuedLpOffer& entry = valued[0];
  EXPECT_EQ(entry.name, "Tritanium");
  EXPECT_EQ(entry.category, "Material");
  EXPECT_EQ(entry.unit_price, 1000);
  EXPECT_EQ(entry.daily_volume, 50);
  EXPECT_EQ(entry.sellable, 3);  // 0.1 × 50 × 7 / 10 = 3.5
  ASSERT_EQ(entry.holders.size(), 3u);
  EXPECT_EQ(entry.holders[0].pilot, "Cy");
  // 7,000 points buy an offer of 3,000 LP twice, with 1,000 left over.
  EXPECT_EQ(entry.holders[0].affordable, 2);
  EXPECT_EQ(entry.holders[1].pilot, "Ava");  // equal points keep balance order
  // 2,999 points buy none, yet the pilot is still listed as a holder.
  EXPECT_EQ(entry.holders[1].affordable, 0);
  EXPECT_EQ(entry.holders[2].pilot, "Di");
  ASSERT_EQ(entry.inputs.size(), 2u);
  EXPECT_EQ(entry.inputs[0].name, "36");  // no facts: the type id
  EXPECT_EQ(entry.inputs[0].unit_price, 50);
  EXPECT_EQ(entry.inputs[1].quantity, 1);
  // 4 × 50 for type 36 and 1 × 1 for type 77.
  EXPECT_EQ(entry.value.inputs_cost, 201);
}

TEST_F(ValueLpOffers, OrderedByListingProfitPerLpWithInstantOnlyOffersKept) {
  book_.listing_fee = 0.6;  // Pyerite lists at a loss but sells to buy orders
  std::vector<domain::ValuedLpOffer> valued =
      value({offer(1, 35, 10, 1, 100), offer(2, 34, 100), offer(3, 34, 10, 1, 5000), offer(4, 34, 10)});
  ASSERT_EQ(valued.size(), 3u);  // offer 3 loses both ways
  EXPECT_EQ(valued[0].offer_id, 4);
  EXPECT_EQ(valued[1].offer_id, 2);
  // Last because the order goes by listing profit, which is -2 per LP here. The buy orders at 300
  // only keep it in the result.
  EXPECT_EQ(valued[2].offer_id, 1);
  EXPECT_EQ(valued[2].sellable, 0);  // no sales figures
  EXPECT_EQ(valued[2].daily_volume, 0);
}

TEST_F(ValueLpOffers, AProductPastTheFourHundredthNeverReachesTheResult) {
  std::vector<LpOffer> offers;
  std::vector<size_t> ranked;
  for (int64_t i = 0; i <= 400; ++i) {
    offers.push_back(offer(i + 1, 5000 + i, 10));
    ranked.push_back(static_cast<size_t>(i));
    sells_[5000 + i] = 1000;
    facts_[5000 + i] = {"Item", "Module", 1};
  }
  // Only the first 400 products get a final price. 5400 has a sell price and facts like the
  // others, but without a product price it can't be valued.
  book_.product_prices = final_lp_prices(lp_products_to_check(offers, ranked), sells_, sales_);
  std::vector<domain::ValuedLpOffer> valued =
      value_lp_offers(offers, ranked, {book_, corporations_, settings_, facts_, sells_, sales_, balances_});
  ASSERT_EQ(valued.size(), LP_PRODUCTS_CHECKED);
  EXPECT_TRUE(std::ranges::none_of(valued, [](const domain::ValuedLpOffer& v) { return v.type_id == 5400; }));
}

}  // namespace
}  // namespace brelvix::app

namespace brelvix::app {
namespace {

TEST(NearestLpStation, TheFirstOfTheNearestOrTheFirstWithoutAHome) {
  const std::vector<LpStationRow> rows = {{1, 10, "A"}, {2, 20, "B"}, {3, 30, "C"}, {4, 40, "D"}};
  struct Case {
    bool has_home;
    JumpDepths around_home;
    int64_t chosen;
  };
  // The distances are keyed by the stations' systems, the second field of a row, while the
  // expected choice is a station id, the first field.
  const Case cases[] = {
      {false, {}, 1},
      {true, {{20, 3}, {30, 3}, {40, 5}}, 2},  // 10 is out of reach; 20 and 30 tie
      {true, {{40, 0}}, 4},
      {true, {}, 1},  // nothing in reach: all equally far
  };
  for (const Case& c : cases) {
    const LpStationRow* chosen = nearest_lp_station(rows, c.has_home, c.around_home);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->station_id, c.chosen);
  }
  // Without rows there is nothing to choose, so a caller has to check for null.
  EXPECT_EQ(nearest_lp_station({}, true, {}), nullptr);
}

}  // namespace
}  // namespace brelvix::app
