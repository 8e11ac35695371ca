/*
 * Checks how a day's raw flow turns into net earnings: trading is 50 - 5 tax - 8 matched fees =
 * 37, and the unmatched fees, 20 - 8, are charged separately as -12.
 */
#include "domain/finance/flow.hpp"

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(EarnedFigures, TradingCarriesItsMatchedFeesAndOpenFeesTheRest) {
  Flow today{.missions = 100, .trading_gross = 50, .tax_paid = 5, .broker_paid = 20, .broker_matched = 8,
             .other_income = 10, .spending = -30, .industry = 7};
  EarnedFigures f = earned_figures(today);
  EXPECT_EQ(f.missions, 100);
  EXPECT_EQ(f.trading, 37);
  EXPECT_EQ(f.industry, 7);
  EXPECT_EQ(f.open_fees, -12);
  EXPECT_EQ(f.other, 10);
  EXPECT_EQ(f.spending, -30);
  EXPECT_EQ(f.net, 112);
  EXPECT_EQ(earned_figures(Flow{}).net, 0);
}

}  // namespace
}  // namespace brelvix::domain
