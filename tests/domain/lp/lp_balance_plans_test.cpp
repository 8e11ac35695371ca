/*
 * Checks how loyalty point balances are spent on offers when several pilots compete for the same
 * market. Balances are planned from the largest down, and each plan uses up part of a week's sales
 * of an item, which later plans can no longer count on. That limit belongs to the item type and
 * not to the offer, so two corporations selling the same implant share it.
 */
#include "domain/lp/lp_balance_plans.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

constexpr int64_t FED_NAVY = 1000120;
constexpr int64_t CAL_NAVY = 1000035;
constexpr int64_t IMPLANT = 500;

// An offer whose listing profit per redemption is `profit`.
ValuedLpOffer offer(int64_t corporation, int64_t type_id, int64_t quantity, int64_t lp_cost,
                    double profit, double daily_volume) {
  ValuedLpOffer valued;
  valued.corporation_id = corporation;
  valued.type_id = type_id;
  valued.quantity = quantity;
  valued.lp_cost = lp_cost;
  // The 300 added here equals the three costs of 100 below, so the listing profit comes out as
  // exactly the profit passed in.
  valued.value.listing_revenue = profit + 300;
  valued.value.isk_cost = 100;
  valued.value.inputs_cost = 100;
  valued.value.courier_cost = 100;
  valued.daily_volume = daily_volume;
  return valued;
}

using Line = std::pair<const ValuedLpOffer*, int64_t>;

// Offers are compared by address, which shows that a plan points into the result's own list. That
// list must outlive the plans and must not grow or be reordered meanwhile.
std::vector<Line> lines(const LpBalancePlan& plan) {
  std::vector<Line> out;
  for (const auto& line : plan.lines) out.emplace_back(line.offer, line.count);
  return out;
}

TEST(GroupLpBalances, TheLargerBalancePlansFirstAndLeavesTheRestOfTheWeek) {
  LpScanResult result;
  result.share = 0.5;
  // Both stores sell the implant: 2 a day at half the market is 7 units a week.
  result.offers = {offer(CAL_NAVY, IMPLANT, 1, 1000, 2000000, 2),
                   offer(FED_NAVY, IMPLANT, 1, 1000, 1500000, 2),
                   offer(FED_NAVY, 600, 2, 500, 400000, 10)};
  result.balances = {{"Ava", FED_NAVY, 4000}, {"Bo", CAL_NAVY, 5000}, {"Cy", 98000001, 9000}};
  // Bo's 5000 points buy 5 of the 7 implants. Ava's implant offer earns 1500 a point against 800
  // for the other, so the 2 left go first for 2000 points, and the remaining 2000 points pay for 4
  // redemptions at 500.
  auto plans = group_lp_balances(result);
  ASSERT_EQ(plans.size(), 3u);
  EXPECT_EQ(plans[0].pilot, "Cy");
  EXPECT_TRUE(plans[0].lines.empty()) << "no offers at that corporation";
  EXPECT_EQ(plans[1].pilot, "Bo");
  EXPECT_EQ(lines(plans[1]), (std::vector<Line>{{&result.offers[0], 5}}));
  EXPECT_EQ(plans[2].pilot, "Ava");
  EXPECT_EQ(plans[2].corporation_id, FED_NAVY);
  EXPECT_EQ(plans[2].loyalty_points, 4000);
  // Two implants are left of the week; 35 units of the other make 17 redemptions.
  EXPECT_EQ(lines(plans[2]), (std::vector<Line>{{&result.offers[1], 2}, {&result.offers[2], 4}}));
}

TEST(GroupLpBalances, AnItemSoldOutByEarlierBalancesIsNotPlannedAgain) {
  LpScanResult result;
  result.share = 0.1;
  result.offers = {offer(CAL_NAVY, IMPLANT, 1, 100, 1000, 10),
                   offer(FED_NAVY, IMPLANT, 1, 100, 1000, 10),
                   offer(FED_NAVY, 700, 10, 100, 1000, 1)};
  result.balances = {{"Ava", CAL_NAVY, 10000}, {"Bo", FED_NAVY, 10000}};
  auto plans = group_lp_balances(result);
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(plans[0].pilot, "Ava") << "equal balances keep the result's order";
  // Ava could pay for 100 redemptions, but the week holds 10 * 0.1 * 7 = 7 units.
  EXPECT_EQ(lines(plans[0]), (std::vector<Line>{{&result.offers[0], 7}}));
  EXPECT_TRUE(plans[1].lines.empty()) << "sold out, and 0.7 units a week is below one redemption";
  EXPECT_TRUE(group_lp_balances(LpScanResult{}).empty());
}

TEST(GroupLpBalances, AHugeOrBrokenMarketFigureNeverOverflows) {
  LpScanResult result;
  result.share = 1;
  // A week of 1e300 units does not fit an int64_t, so the count has to be bounded before it is
  // converted. Here the 1000 points at 1 each set it.
  result.offers = {offer(CAL_NAVY, IMPLANT, 1, 1, 1000, 1e300),
                   offer(CAL_NAVY, 700, 1, 1, 500, std::nan(""))};
  result.balances = {{"Ava", CAL_NAVY, 1000}};
  auto plans = group_lp_balances(result);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(lines(plans[0]), (std::vector<Line>{{&result.offers[0], 1000}}));
}

}  // namespace
}  // namespace brelvix::domain
