/*
 * Checks the arithmetic that leads from an owner's tax and a planet's flow to its net value. A
 * rate is built from the owner's tax and a high-security charge; the export tax then takes a rate
 * as a plain number, hauling is priced apart, and the net value is the revenue less both.
 */
#include "domain/pi/export_tax.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace brelvix::domain {
namespace {

struct RateCase {
  double owner_tax;
  double security;
  uint32_t level;
  double want;
};

// The charge is 0.10 less a tenth of itself per level, so 0.05 at level 3 becomes 0.05 + 0.07 =
// 0.12. It applies at 0.45 but not at 0.44, and level 7 counts as 5.
TEST(CustomsTaxRate, AddsTheHighSecurityChargeLessTheSkill) {
  const RateCase cases[] = {
      {0.05, 0.5, 3, 0.12},  {0.05, 0.4, 3, 0.05}, {0.02, 0.5, 3, 0.09},
      {0, 0.45, 0, 0.10},    {0, 0.45, 5, 0.05},   {0, 0.45, 7, 0.05},
      {0, 0.44, 0, 0},       {0, 0.03, 0, 0},      {0, 1.0, 0, 0.10},
      {-0.1, 0.5, 5, 0.05},  {-0.1, 0.2, 0, 0},    {0.1, -0.5, 0, 0.1},
      {0, std::nan(""), 0, 0},
  };
  for (const RateCase& c : cases) {
    EXPECT_NEAR(customs_tax_rate(c.owner_tax, c.security, c.level), c.want, 1e-12)
        << c.owner_tax << " at " << c.security << " level " << c.level;
  }
}

const CourierCosts COURIER{1100000, 18000, 1500000000, 0, 5};

TEST(PiNetValue, TaxesByTierAndHaulsByTheTighterShareOfAContract) {
  // The tax is 100 * 7200 * 0.15 = 108,000. The flow fills 75 / 18,000 of a contract by volume but
  // only 1,000,000 / 1.5e9 by collateral, so volume sets the cost: that share of 5 jumps at
  // 1,100,000.
  PiFlow flow{100, 1000000, 0.75, 10000, 2};
  EXPECT_DOUBLE_EQ(pi_export_tax(flow, 0.15), 108000);
  EXPECT_NEAR(pi_hauling_cost(flow, COURIER), 22916.67, 0.01);
  EXPECT_NEAR(pi_net_value(flow, 0.15, COURIER), 869083.33, 0.01);

  // Above tier 4 the tier-4 base applies.
  PiFlow top{1, 0, 0, 0, 6};
  EXPECT_DOUBLE_EQ(pi_export_tax(top, 0.1), 120000);
  EXPECT_DOUBLE_EQ(pi_export_tax({1, 0, 0, 0, 0}, 1), 5);
}

struct HaulCase {
  const char* what;
  CourierCosts courier;
  PiFlow flow;
  double want;
};

// A size of 0 means that side sets no limit, and it must not be divided by. Without jumps the
// charge by volume remains: 200 * 0.75 = 150 a unit.
TEST(PiNetValue, HaulingSidesWithoutASizeDropOut) {
  const HaulCase cases[] = {
      // By collateral only: 10,000 / 1.5e9 of a contract a unit over 5 jumps.
      {"no load size", {1100000, 0, 1500000000, 0, 5}, {100, 0, 0.75, 10000, 2},
       100 * 10000 / 1.5e9 * 5.5e6},
      {"no collateral cap", {1100000, 18000, 0, 0, 5}, {100, 0, 0.75, 10000, 2},
       100 * 0.75 / 18000 * 5.5e6},
      {"neither", {1100000, 0, 0, 0, 5}, {100, 0, 0.75, 10000, 2}, 0},
      {"no jumps", {1100000, 18000, 1500000000, 200, 0}, {100, 0, 0.75, 10000, 2}, 100 * 150.0},
      {"negative jumps", {1100000, 18000, 1500000000, 200, -3}, {100, 0, 0.75, 10000, 2},
       100 * 150.0},
  };
  for (const HaulCase& c : cases) {
    EXPECT_NEAR(pi_hauling_cost(c.flow, c.courier), c.want, 1e-6) << c.what;
  }
  // A price that is not a number loses to the volume side.
  PiFlow priceless{100, 0, 0.75, std::nan(""), 2};
  EXPECT_NEAR(pi_hauling_cost(priceless, COURIER), 100 * 0.75 / 18000 * 5.5e6, 1e-6);
}

}  // namespace
}  // namespace brelvix::domain
