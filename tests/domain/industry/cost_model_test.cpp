/*
 * Works through the cost of manufacturing from the bottom up: material quantities, structure and
 * rig factors, then the full breakdown of a run and the share of its materials that ore covers.
 * The quantity and facility tests fix the rounding and the factors that the cost functions build
 * on. The WorkedRun tests share one fixture whose numbers can be checked by hand, and each changes
 * just the inputs it is about. Limits, missing prices and zero inputs get their own cases because
 * each has a special reading.
 */
#include "domain/industry/cost_model.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "domain/industry/material_quantity.hpp"

namespace brelvix::domain {
namespace {

struct QuantityCase {
  int64_t base;
  int64_t runs;
  int32_t me;
  double multiplier;
  int64_t want;
};
// The quantity is base x runs x (1 - ME/100) x multiplier, rounded to hundredths, then up, and at
// least one per run. The last two rows show that rounding up happens once for the job: one run
// needs 85.04, so 86, while ten need 850.37, so 851 and not 860.
constexpr QuantityCase kQuantities[] = {
    {1, 10, 10, 1.0, 10},     // 9 by efficiency, raised to one a run
    {3, 1, 10, 1.0, 3},       // 2.7 rounds up
    {7, 3, 4, 1.0, 21},       // 20.16 rounds up
    {100, 1, 10, 1.0, 90},    //
    {10, 10, 10, 1.0, 90},    // not 91
    {211, 1, 10, 0.99, 188},  // 188.001: the rounding to hundredths drops the noise
    {67, 1, 0, 0.9702, 65},   // 65.0034
    {100, 1, 12, 1.0, 90},    // ME 12 counts as 10
    {100, 1, -3, 1.0, 100},   // ME -3 counts as 0
    {100, 1, 10, 0.944856, 86},
    {100, 10, 10, 0.944856, 851},
};

TEST(MaterialQuantity, FollowsTheGameRule) {
  for (const QuantityCase& c : kQuantities) {
    EXPECT_EQ(material_quantity(c.base, c.runs, c.me, c.multiplier), c.want)
        << c.base << " x " << c.runs << " at ME " << c.me << " x " << c.multiplier;
    // job_material_qty takes no facility multiplier, so it can be compared just where the
    // multiplier is 1.
    if (c.multiplier == 1.0) {
      EXPECT_EQ(job_material_qty(c.base, c.runs, c.me), c.want);
    }
  }
}

TEST(MaterialQuantity, SaturatesInsteadOfOverflowing) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(material_quantity(kMax, kMax, 0, 1.0), kMax);
  EXPECT_EQ(material_quantity(5, 1, 0, std::numeric_limits<double>::quiet_NaN()), 1);  // NaN reads 0, then a run
}

struct FacilityCase {
  const char* facility;
  const char* me_rig;
  const char* te_rig;
  double security;
  FacilityBonus want;
};
// A rig's saving is scaled by security, then multiplied with the structure's own factor. For the
// azbel at 0.3 the scale is 1.9: material is 0.99 x (1 - 0.024 x 1.9) = 0.944856 and time is 0.8 x
// (1 - 0.2 x 1.9) = 0.496. Rigs leave the cost factor alone.
const FacilityCase kFacilities[] = {
    {"azbel", "t2", "t1", 0.3, {0.944856, 0.496, 0.96}},
    {"raitaru", "none", "none", 1.0, {0.99, 0.85, 0.97}},
    {"sotiyo", "t1", "t2", 0.9, {0.9702, 0.76 * 0.7, 0.95}},
    {"npc", "t2", "t2", 1.0, {1, 1, 1}},
    {"Raitaru", "t1", "t1", 1.0, {1, 1, 1}},  // names are exact
    {"raitaru", "T1", "t3", 1.0, {0.99, 0.85, 0.97}},  // unknown rigs are no rig
    {"sotiyo", "t2", "t2", -0.5, {0.99 * (1 - 0.024 * 2.1), 0.496 * 0.7, 0.95}},
};

TEST(FacilityBonuses, StructuresAndRigsAtSecurity) {
  for (const FacilityCase& c : kFacilities) {
    FacilityBonus got = facility_bonuses(c.facility, c.me_rig, c.te_rig, c.security);
    std::string what = std::string(c.facility) + "/" + c.me_rig + "/" + c.te_rig;
    EXPECT_NEAR(got.material, c.want.material, 1e-12) << what;
    EXPECT_NEAR(got.time, c.want.time, 1e-12) << what;
    EXPECT_NEAR(got.cost, c.want.cost, 1e-12) << what;
  }
}

TEST(RigSecurityMultiplier, RoundsTheSecurityFirst) {
  struct Case { double security; double want; };
  constexpr Case kCases[] = {{1.0, 1.0}, {0.45, 1.0}, {0.5, 1.0}, {0.44, 1.9}, {0.1, 1.9}, {0.04, 1.9},
                             {0.0, 2.1}, {-0.04, 2.1}, {-1.0, 2.1}};
  for (const Case& c : kCases) EXPECT_EQ(rig_security_multiplier(c.security), c.want) << c.security;
}

// The worked run: two materials at ME 10 in an NPC station, hauled by courier to market.
class WorkedRun : public ::testing::Test {
 protected:
  ManufacturingBlueprint blueprint{{{1, 100}, {2, 50}}, {}, 900, 500, 1, 3600};
  PriceMap prices{{1, 5}, {2, 10}};
  PriceMap adjusted{{1, 4}, {2, 8}};
  VolumeMap volumes{{500, 5}};
  // The context sees later changes to these maps, which is why a test can edit prices or volumes
  // after the fixture is built. It is declared after them so that they exist when it is
  // initialised.
  CostContext context{prices, adjusted, volumes, 0.05, 0.0025, 0.04875, 100000, 18000, 1.5e9, 0, 2, {}};
};

// The job fee is taken on the adjusted value of the base quantities, 100 x 4 + 50 x 8 = 800, not
// on the 90 and 45 really used: 800 x (0.05 + 0.0025 + 0.04) = 74. Profit is 2000 - 900 - 74 -
// 97.5 - 55.56 = 872.94.
TEST_F(WorkedRun, CostsOneRun) {
  CostBreakdown cost = cost_one_run(blueprint, 10, 2000, context);
  ASSERT_EQ(cost.lines.size(), 2u);
  EXPECT_EQ(cost.lines[0].quantity, 90);
  EXPECT_EQ(cost.lines[1].quantity, 45);
  EXPECT_TRUE(cost.missing.empty());
  EXPECT_EQ(cost.units, 1);
  EXPECT_DOUBLE_EQ(cost.material_cost, 900);
  EXPECT_DOUBLE_EQ(cost.job_fee, 74);
  EXPECT_DOUBLE_EQ(cost.material_hauling, 0);
  EXPECT_DOUBLE_EQ(cost.sales_fees, 97.5);
  EXPECT_DOUBLE_EQ(cost.output_value, 2000);
  EXPECT_NEAR(cost.product_hauling, 55.5556, 1e-4);
  EXPECT_NEAR(run_profit(cost), 872.944, 1e-3);
}

TEST_F(WorkedRun, ZeroRunsCostOneRunAndZeroProductQuantityMakesOne) {
  blueprint.product_qty = 0;
  CostBreakdown cost = cost_blueprint_runs(blueprint, 10, 0, 2000, context);
  EXPECT_EQ(cost.units, 1);
  EXPECT_EQ(cost.lines[0].quantity, 90);
  EXPECT_DOUBLE_EQ(cost.job_fee, 74);
}

// The facility's cost factor halves just the 0.05 index part of the fee; the 0.0025 tax and the
// 0.04 part stay whole. That makes 0.0675 x 800 x 3 = 162.
TEST_F(WorkedRun, ScalesWithRunsAndTheFacility) {
  context.facility = {0.5, 1, 0.5};
  CostBreakdown cost = cost_blueprint_runs(blueprint, 0, 3, 2000, context);
  EXPECT_EQ(cost.lines[0].quantity, 150);
  EXPECT_EQ(cost.lines[1].quantity, 75);
  EXPECT_EQ(cost.units, 3);
  EXPECT_DOUBLE_EQ(cost.job_fee, (0.5 * 0.05 + 0.0025 + 0.04) * 800 * 3);
}

// A price of 0 counts as no price. The material adds nothing to the cost, so material_cost is too
// low whenever missing isn't empty, yet its volume is still hauled: (0.9 + 4.5) x 100 = 540. The
// product pays both the own rate per m3 and the courier share.
TEST_F(WorkedRun, UnpricedMaterialIsListedAndStillHauled) {
  prices[2] = 0;
  volumes[1] = 0.01;
  volumes[2] = 0.1;
  context.own_per_m3 = 100;
  CostBreakdown cost = cost_one_run(blueprint, 10, 2000, context);
  EXPECT_EQ(cost.missing, std::vector<int64_t>{2});
  EXPECT_EQ(cost.lines[1].unit_price, 0);
  EXPECT_DOUBLE_EQ(cost.material_cost, 450);
  EXPECT_NEAR(cost.material_hauling, (90 * 0.01 + 45 * 0.1) * 100, 1e-9);
  EXPECT_NEAR(cost.product_hauling, (100 * 5 + 5.0 / 18000 * 200000) * 1, 1e-9);
}

// The share of a contract is the larger of volume / load and value / cap, times jumps times the
// price per jump. It isn't held to 1: a value of 2000 against a cap of 1000 pays for two
// contracts. A limit of 0 means that limit doesn't apply.
TEST_F(WorkedRun, CourierShareTakesTheTighterLimit) {
  struct Case { double load; double cap; int32_t jumps; double want; };
  const Case kCases[] = {
      {0, 1.5e9, 2, 2000 / 1.5e9 * 200000},  // no load limit: collateral share
      {18000, 0, 2, 5.0 / 18000 * 200000},   // no collateral limit: volume share
      {0, 0, 2, 0},
      {18000, 1000, 2, 2.0 * 200000},        // collateral binds
      {18000, 1.5e9, -3, 0},                  // negative jumps: no courier
  };
  for (const Case& c : kCases) {
    context.load_m3 = c.load;
    context.collateral_cap = c.cap;
    context.hub_jumps = c.jumps;
    EXPECT_NEAR(cost_one_run(blueprint, 10, 2000, context).product_hauling, c.want, 1e-9)
        << c.load << " " << c.cap << " " << c.jumps;
  }
}

// Type 3 has no price and is left out silently, unlike in the cost breakdown, which lists it as
// missing.
TEST(PriceMaterialList, UsesBaseQuantitiesAndSkipsUnpriced) {
  ManufacturingBlueprint blueprint{{{1, 100}, {2, 50}, {3, 7}}, {}, 9, 10, 1, 60};
  EXPECT_DOUBLE_EQ(price_material_list(blueprint, {{1, 4}, {2, 8}}), 800);
  EXPECT_DOUBLE_EQ(price_material_list(blueprint, {}), 0);
}

// The share is covered value over total value, 300 / 400 = 0.75. One uncovered line without a
// price makes the total unknown, so the share is 0 and not 1. If each line is covered the share is
// 1 without needing prices, but an empty list doesn't count as covered.
TEST(OreValueShare, CoversOnlyKnownValue) {
  TypeIdSet ore{34, 35};
  struct Case { std::vector<CostLine> lines; OreShare want; const char* what; };
  const Case kCases[] = {
      {{}, {false, 0}, "no lines"},
      {{{34, 10, 0}, {35, 5, 0}}, {true, 1}, "all covered, unpriced"},
      {{{34, 3, 100}, {99, 1, 100}}, {false, 0.75}, "300 of 400"},
      {{{34, 3, 100}, {99, 1, 0}}, {false, 0}, "uncovered unpriced"},
      {{{34, 3, 0}, {99, 1, 0}}, {false, 0}, "nothing priced"},
      {{{98, 3, 10}, {99, 1, 10}}, {false, 0}, "nothing covered"},
  };
  for (const Case& c : kCases) {
    OreShare got = ore_value_share(c.lines, ore);
    EXPECT_EQ(got.all_covered, c.want.all_covered) << c.what;
    EXPECT_DOUBLE_EQ(got.share, c.want.share) << c.what;
  }
  EXPECT_FALSE(ore_value_share(std::vector<CostLine>{{34, 1, 1}}, {}).all_covered);
}

}  // namespace
}  // namespace brelvix::domain
