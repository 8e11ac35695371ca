#include "domain/pilot/haul_verdict.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

struct VerdictCase {
  const char* name;
  HaulInputs item;
  std::optional<HaulVerdict> want;
};

TEST(HaulVerdict, SellsHereOrHaulsAfterFeesAndTheCourier) {
  const IndustrySettings rates;  // 1,100,000 a jump, 18,000 m³, 1.5 billion collateral
  const VerdictCase cases[] = {
      // Collateral share 1e6 / 1.5e9 beats the volume share 10 / 18,000: 9 jumps cost 6,600.
      {"worth hauling", {1'000'000, 900'000, 10, 9, 3.375, 1.5}, HaulVerdict{6'600, 869'625, 944'650}},
      {"nothing bids here", {1'000'000, 0, 10, 9, 3.375, 1.5}, HaulVerdict{6'600, 0, 944'650}},
      // 36,000 m³ fills two loads: 2 x 9 x 1.1M is more than the listed net.
      {"the courier eats it", {1'000, 0, 36'000, 9, 3.375, 1.5}, HaulVerdict{19'800'000, 0, 0}},
      {"a negative jump count is none", {1'000, 500, 36'000, -3, 0, 0}, HaulVerdict{0, 500, 1'000}},
      {"no price on either side", {0, 0, 10, 9, 3.375, 1.5}, std::nullopt},
  };
  for (const VerdictCase& c : cases) {
    auto got = sell_here_or_haul(c.item, rates);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
    if (!got) continue;
    EXPECT_NEAR(got->courier, c.want->courier, 1e-6) << c.name;
    EXPECT_NEAR(got->sell_here, c.want->sell_here, 1e-6) << c.name;
    EXPECT_NEAR(got->haul, c.want->haul, 1e-6) << c.name;
  }
  EXPECT_TRUE(sell_here_or_haul(cases[0].item, rates)->haul_wins());
  // A tie (0 against 0) sells here.
  EXPECT_FALSE(sell_here_or_haul(cases[2].item, rates)->haul_wins());
}

TEST(HaulVerdict, ACourierSideOfSizeZeroTakesNoShare) {
  IndustrySettings rates;
  rates.load_m3 = 0;
  rates.collateral_cap = 0;
  EXPECT_EQ(sell_here_or_haul({1'000, 0, 10, 9, 0, 0}, rates)->courier, 0);
}

}  // namespace
}  // namespace brelvix::domain
