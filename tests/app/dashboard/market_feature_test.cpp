// The market's flip and hauling scans are the dashboard's flip and haul starters: the job
// dispatcher and the new-pilot hook start them, against the fake ESI.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/market/haul_scan.hpp"
#include "app/market/market_fixture.hpp"
#include "core/config.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {
namespace {

class MarketFeature : public MarketTest {
 protected:
  void store_pilot(int64_t id) {
    testing::save_pilots({testing::signed_in_pilot(id, "Pilot " + std::to_string(id), {})});
    // A fresh last-write time even on a coarse file system.
    auto file = core::config_read()->characters_path;
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(id));
  }
  size_t region_downloads() {
    threads_.join();
    size_t count = fake_.count("GET", "/markets/10000002/orders");
    fake_.clear_requests();
    return count;
  }

  DashboardFeatures features_ = dashboard_features();
};

TEST_F(MarketFeature, TheJobAndTheNewPilotHookStartTheFlipScan) {
  // The hook starts the hauling scan too, which may start another flip scan of its own, and
  // the LP scan.
  features_.work.scans.haul = [] {};
  features_.work.scans.lp = [] {};
  run_background_job("flip-scan", features_.work);
  EXPECT_EQ(region_downloads(), 0u) << "no pilot, no scan";
  store_pilot(1);
  run_background_job("tracker", features_.work);
  EXPECT_EQ(region_downloads(), 0u) << "the first look only records";
  run_background_job("flip-scan", features_.work);
  EXPECT_EQ(region_downloads(), 1u);
  store_pilot(2);
  run_background_job("tracker", features_.work);
  EXPECT_EQ(region_downloads(), 1u) << "a pilot was added";
}

TEST_F(MarketFeature, TheJobStartsTheHaulingScan) {
  lock_haul_scan().state = HaulScanState{};
  run_background_job("haul-scan", features_.work);
  threads_.join();
  EXPECT_EQ(lock_haul_scan().state.error, "No Jita market history cached yet. Run the Flip finder scan first.");
  lock_haul_scan().state = HaulScanState{};
}

}  // namespace
}  // namespace brelvix::app
