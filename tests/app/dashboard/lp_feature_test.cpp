// The LP scan is the dashboard's LP starter: the lp-scan job reaches it.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/lp/lp_scan.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/market_fixture.hpp"

namespace brelvix::app {
namespace {

using LpFeature = MarketTest;

TEST_F(LpFeature, TheJobStartsTheLpScan) {
  *lock_lp_scan_state() = {};
  run_background_job("lp-scan", dashboard_features().work);
  threads_.join();
  EXPECT_EQ(lock_lp_scan_state()->error, LP_NO_BALANCES);
  *lock_lp_scan_state() = {};
}

}  // namespace
}  // namespace brelvix::app
