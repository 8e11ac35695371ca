/*
 * Checks how a scored system becomes a display row by joining the score with the system map, the
 * rates, the jumps from home and the set of planned systems, all by system id. The effective tax
 * is worked out on the way from the rates and the skill level.
 */
#include "domain/pi/system_row.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

struct TaxCase {
  double security;
  double tax;
  uint32_t level;
  double want;
};

// At a security of 0.9 a charge of 0.10 is added to the tax, and level 5 halves it: 0.05 + 0.05 =
// 0.10. At 0.3 nothing is added. A negative tax counts as zero.
TEST(PiSystemRow, CountsPlanetsByTypeAndTaxesAtTheGivenSkill) {
  PiSystemsMap systems{{7, {"Amarr", 1.0, {{"Barren", 1, 1}, {"Lava", 2, 2}, {"Barren", 3, 3}}}}};
  PiSystemRates rates;
  rates.head_source = {HeadRateSource::Measured, 3, 6.5};
  rates.name = "amarr";
  rates.per_head = 812;
  rates.hub_ring = 2;
  PiSystemScore score{7, 1.5e6, 4};

  const TaxCase cases[] = {
      {0.9, 0.05, 5, 0.10}, {0.9, 0.05, 0, 0.15}, {0.9, -0.2, 5, 0.05}, {0.3, 0.05, 0, 0.05},
      {0.3, -0.2, 0, 0},    {0.04, 0, 0, 0},
  };
  for (const TaxCase& c : cases) {
    rates.security = c.security;
    rates.tax = c.tax;
    auto row = build_pi_system_row(score, systems, {{7, rates}}, {}, c.level, {});
    ASSERT_TRUE(row);
    EXPECT_NEAR(row->tax_rate, c.want, 1e-12) << c.security << " " << c.tax << " " << c.level;
  }

  // The loop left rates.security at 0.04 and the rates spell the name in lower case, so these
  // checks prove that the row's name and security come from the system map.
  auto row = build_pi_system_row(score, systems, {{7, rates}}, {{7, 12}}, 5, {7});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->planet_counts, (std::map<std::string, uint64_t>{{"Barren", 2}, {"Lava", 1}}));
  EXPECT_EQ(row->name, "Amarr");
  EXPECT_EQ(row->security, 1.0);
  EXPECT_EQ(row->isk_per_day, 1.5e6);
  EXPECT_EQ(row->colonies, 4u);
  EXPECT_EQ(row->head_source, rates.head_source);
  EXPECT_EQ(row->per_head, 812);
  EXPECT_EQ(row->home_jumps, 12u);
  EXPECT_EQ(row->hub_jumps, 0u);
  EXPECT_EQ(row->hub_ring, 2u);
  EXPECT_TRUE(row->in_plan);

  rates.hub_jumps = 9;
  row = build_pi_system_row(score, systems, {{7, rates}}, {}, 5, {8});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->hub_jumps, 9u);
  EXPECT_FALSE(row->home_jumps);
  EXPECT_FALSE(row->in_plan);

  // A row needs both lookups to succeed: system 8 has rates but no map entry, then system 7 has a
  // map entry but no rates.
  EXPECT_FALSE(build_pi_system_row({8, 1, 1}, systems, {{7, rates}, {8, rates}}, {}, 5, {}));
  EXPECT_FALSE(build_pi_system_row(score, systems, {{8, rates}}, {}, 5, {}));
}

}  // namespace
}  // namespace brelvix::domain
