/*
 * Checks job durations and slot counts, then how materials are gained by reprocessing and summed
 * over a build plan. Levels outside their range are clamped rather than refused. Quantities are
 * whole units: reprocessing rounds down and building rounds up.
 */
#include "domain/industry/job_time.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "domain/industry/material_quantity.hpp"

namespace brelvix::domain {
namespace {

TEST(ManufacturingTime, AppliesEfficiencyThenSkills) {
  EXPECT_DOUBLE_EQ(manufacturing_time(3600, 0, 0, 0), 3600);
  // Each factor applies to the result of the one before: 3600 x 0.8 = 2880, x 0.8 = 2304, x 0.85 =
  // 1958.4.
  EXPECT_DOUBLE_EQ(manufacturing_time(3600, 20, 5, 5), 0.85 * (0.8 * (0.8 * 3600)));
  EXPECT_DOUBLE_EQ(manufacturing_time(3600, 25, 7, 9), manufacturing_time(3600, 20, 5, 5));
  EXPECT_DOUBLE_EQ(manufacturing_time(3600, -4, -1, -1), 3600);
}

TEST(ManufacturingSlots, ClampsEachLevel) {
  EXPECT_EQ(manufacturing_slots(5, 5), 11);
  // One slot is free and each level adds one: 1 + 5 + 0 = 6.
  EXPECT_EQ(manufacturing_slots(7, -1), 6);
  EXPECT_EQ(manufacturing_slots(0, 0), 1);
}

TEST(ResearchTime, SumsTheLevelFactors) {
  struct Case { int32_t from; int32_t to; int32_t step; double reduction; double want; };
  // Every level has its own factor over 105, and the ten add up to 441679. With a step of 2, going
  // from 4 to 8 covers the third and fourth levels, 595 + 1414. A start at or past the target
  // takes no time.
  const Case kCases[] = {
      {0, 10, 1, 0, 1000.0 * 441679 / 105},
      {0, 1, 1, 0, 1000},
      {4, 10, 1, 0.1, 0.9 * 1000 * (3360 + 8000 + 19000 + 45255 + 107700 + 256000) / 105},
      {0, 1, 1, 0.95, 0.1 * 1000},  // reduction capped at 0.9
      {0, 1, 1, -0.5, 1000},
      {10, 10, 1, 0, 0},
      {12, 10, 1, 0, 0},
      {0, 20, 2, 0, 1000.0 * 441679 / 105},  // time efficiency in steps of 2
      {4, 8, 2, 0, 1000.0 * (595 + 1414) / 105},
      {-5, 30, 1, 0, 1000.0 * 441679 / 105},
      {0, 2, 0, 0, 1000.0 * (105 + 250) / 105},  // a step of 0 counts as 1
  };
  for (const Case& c : kCases) {
    EXPECT_NEAR(research_time(1000, c.from, c.to, c.step, c.reduction), c.want, 1e-6)
        << c.from << " to " << c.to << " step " << c.step << " reduction " << c.reduction;
  }
}

TEST(ReprocessPortions, KeepsWholeGroupsAndTheRemainder) {
  std::vector<MaterialQty> lines{{1, 400}, {2, 1}};
  // 250 units make 2 whole portions and leave 50; the second line yields 2 x 1 x 0.5 = 1, the
  // least that is kept.
  ReprocessOutput half = reprocess_portions(250, 100, lines, 0.5);
  ASSERT_EQ(half.materials.size(), 2u);
  EXPECT_EQ(half.materials[0].qty, 400);
  EXPECT_EQ(half.materials[1].qty, 1);
  EXPECT_EQ(half.remainder, 50);

  ReprocessOutput less = reprocess_portions(250, 100, lines, 0.4);
  ASSERT_EQ(less.materials.size(), 1u);  // B floors to 0 and is left out
  EXPECT_EQ(less.materials[0].material_id, 1);
  EXPECT_EQ(less.materials[0].qty, 320);

  // A portion size of 0 counts as 1, so all 7 units are used: 7 x 400 = 2800.
  ReprocessOutput singles = reprocess_portions(7, 0, lines, 1.0);
  EXPECT_EQ(singles.materials[0].qty, 2800);
  EXPECT_EQ(singles.remainder, 0);
}

TEST(SumBuildMaterials, AddsEveryLineByType) {
  std::vector<MaterialQty> frame{{34, 100}, {35, 10}};
  std::vector<MaterialQty> plate{{35, 3}};
  // Each line holds materials, runs and ME. Rounding happens per line before adding: 3 x 0.9 = 2.7
  // becomes 3, and type 35 totals 90 + 3 + 10.
  std::vector<BuildPlanLine> plan{{frame, 10, 10}, {plate, 1, 10}, {frame, 1, 0}};
  auto totals = sum_build_materials(plan);
  EXPECT_EQ(totals, (std::map<int64_t, int64_t>{{34, 900 + 100}, {35, 90 + 3 + 10}}));
}

}  // namespace
}  // namespace brelvix::domain
