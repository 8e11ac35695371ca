/*
 * Checks the shared scan state: status writes from two threads never mix, and a result stored
 * under the lock reads back whole.
 */
#include "domain/industry/industry_scan_state.hpp"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(IndustryScanState, ConcurrentStatusWritesLeaveOneWholeText) {
  const std::string a(4096, 'a');
  const std::string b(4096, 'b');
  {
    // Each jthread joins when the block ends, so the status is read after both writers have
    // finished.
    std::jthread first([&] { for (int i = 0; i < 2000; ++i) set_industry_scan_status(a); });
    std::jthread second([&] { for (int i = 0; i < 2000; ++i) set_industry_scan_status(b); });
  }
  std::string status = lock_industry_scan_state()->status;
  EXPECT_TRUE(status == a || status == b);
}

TEST(IndustryScanState, HoldsTheLastResultWhole) {
  auto result = std::make_shared<IndustryScanResult>();
  result->home_station = 60003760;
  {
    // The inner block gives up the lock before set_industry_scan_status writes to the same state.
    auto state = lock_industry_scan_state();
    state->last = result;
    state->error.clear();
  }
  set_industry_scan_status("Finished in 3s.");
  auto state = lock_industry_scan_state();
  ASSERT_TRUE(state->last);
  EXPECT_EQ(state->last->home_station, 60003760);
  EXPECT_EQ(state->status, "Finished in 3s.");
}

}  // namespace
}  // namespace brelvix::domain
