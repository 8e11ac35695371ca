/*
 * Checks what one loyalty point offer is worth, starting from a worked offer that GoogleTest
 * builds afresh for each test. value_lp_offer prices the product, the items handed in and the
 * courier, and gives nothing when a needed price is missing. rate_lp_offer divides the better
 * profit by the points spent. Tests change copies of the fixture's members, so each case differs
 * from the worked numbers in one respect.
 */
#include "domain/lp/lp_valuation.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t PRODUCT = 100;
constexpr int64_t TAG = 200;

// The worked offer: 2 units at 50M and 2,500 m³ each, one 10M tag of 5 m³ handed in.
struct WorkedOffer : ::testing::Test {
  LpOffer offer{1, 1000, PRODUCT, 2, 3000, 1000000, {{TAG, 1}}};
  // In order: listing prices of products, prices paid by buy orders, prices of items handed in,
  // volumes, the fee taken from a listing and the one taken from an instant sale.
  LpPriceBook prices{{{PRODUCT, 50000000}},
                     {{PRODUCT, 45000000}},
                     {{TAG, 10000000}},
                     {{PRODUCT, 2500}, {TAG, 5}},
                     0.05,
                     0.02};
  CourierCosts courier{1000000, 10000, 1000000000, 0, 5};
};

TEST_F(WorkedOffer, CountsFeesItemsAndFractionalCourierTrips) {
  auto value = value_lp_offer(offer, prices, courier);
  ASSERT_TRUE(value);
  // Five jumps at a million each, times the trips both ways. The products fill 5000 / 10,000 = 0.5
  // of a load, more than their 0.1 of the collateral; the tag's value of 10M / 1000M = 0.01
  // outweighs its 0.0005 of a load.
  EXPECT_DOUBLE_EQ(value->courier_cost, 5 * 1000000 * (0.5 + 0.01));
  EXPECT_DOUBLE_EQ(value->listing_revenue, 95000000);
  EXPECT_DOUBLE_EQ(value->instant_revenue, 90000000 * 0.98);
  EXPECT_DOUBLE_EQ(value->inputs_cost, 10000000);
  EXPECT_DOUBLE_EQ(value->isk_cost, 1000000);
  EXPECT_DOUBLE_EQ(listing_profit(*value), 95000000 - 1000000 - 10000000 - 2550000.0);
}

TEST_F(WorkedOffer, AMissingPriceLeavesTheOfferWithoutValue) {
  LpPriceBook no_product = prices;
  // A price of 0 counts as missing, just like an absent entry.
  no_product.product_prices[PRODUCT] = 0;
  EXPECT_FALSE(value_lp_offer(offer, no_product, courier));
  no_product.product_prices.clear();
  EXPECT_FALSE(value_lp_offer(offer, no_product, courier));

  LpOffer unpriced_item = offer;
  unpriced_item.required_items.push_back({999, 0});
  EXPECT_FALSE(value_lp_offer(unpriced_item, prices, courier))
      << "even a quantity of 0 needs a price";

  // Buy orders are optional: without them the offer keeps its value and the instant revenue is 0.
  LpPriceBook no_buyers = prices;
  no_buyers.instant_prices.clear();
  EXPECT_EQ(value_lp_offer(offer, no_buyers, courier)->instant_revenue, 0);
}

TEST_F(WorkedOffer, AQuantityBelowOneIsOneUnit) {
  for (int64_t quantity : {0, -4}) {
    LpOffer odd = offer;
    odd.quantity = quantity;
    // One unit at 50M less the 5% fee.
    EXPECT_DOUBLE_EQ(value_lp_offer(odd, prices, courier)->listing_revenue, 47500000) << quantity;
  }
}

struct TripCase {
  const char* why;
  int32_t jumps;
  double load_m3;
  double collateral_cap;
  double product_m3;  // per unit; two units
  double want_courier;
};

TEST_F(WorkedOffer, CourierTripsTakeTheLargerOfVolumeAndValue) {
  // A limit of 0 switches that measure off, so the other one sets the trips for both legs. Trips
  // are not capped at one: 20,000 m³ of product makes two loads.
  const TripCase cases[] = {
      {"no jumps", 0, 10000, 1000000000, 2500, 0},
      {"a negative count", -3, 10000, 1000000000, 2500, 0},
      {"no collateral limit: volume only", 5, 10000, 0, 2500, 5000000 * (0.5 + 0.0005)},
      {"no load limit: value only", 5, 0, 1000000000, 2500, 5000000 * (0.1 + 0.01)},
      {"two full loads", 1, 10000, 1000000000, 10000, 1000000 * (2 + 0.01)},
  };
  for (const auto& c : cases) {
    LpPriceBook book = prices;
    book.volumes[PRODUCT] = c.product_m3;
    CourierCosts terms{1000000, c.load_m3, c.collateral_cap, 0, c.jumps};
    EXPECT_DOUBLE_EQ(value_lp_offer(offer, book, terms)->courier_cost, c.want_courier) << c.why;
  }
}

TEST_F(WorkedOffer, RatesByTheBetterWayToSell) {
  auto rating = rate_lp_offer(7, offer, prices, courier);
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->position, 7u);
  // The costs add up to 1M + 10M + 2.55M = 13.55M, and listing brings in more than the 88.2M of an
  // instant sale.
  EXPECT_DOUBLE_EQ(rating->isk_per_lp, (95000000 - 13550000.0) / 3000);

  // Listing loses to a steep fee, but selling into buy orders still pays.
  LpPriceBook steep = prices;
  // Listing now keeps just 10M of 100M, less than the costs.
  steep.listing_fee = 0.9;
  rating = rate_lp_offer(0, offer, steep, courier);
  ASSERT_TRUE(rating);
  EXPECT_DOUBLE_EQ(rating->isk_per_lp, (88200000 - 13550000.0) / 3000);

  // An offer that loses money either way gets no rating, and neither does one that costs no
  // points, where the ratio would divide by zero.
  LpOffer dear = offer;
  dear.isk_cost = 200000000;
  EXPECT_FALSE(rate_lp_offer(0, dear, prices, courier));
  LpOffer free = offer;
  free.lp_cost = 0;
  EXPECT_FALSE(rate_lp_offer(0, free, prices, courier));
}

}  // namespace
}  // namespace brelvix::domain
