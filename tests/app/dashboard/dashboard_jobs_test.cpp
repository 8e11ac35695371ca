#include "app/dashboard/dashboard_features.hpp"

#include <gtest/gtest.h>

#include "app/jobs/job_test_support.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

TEST(DashboardJobs, PiSyncRecordsTheColoniesAndSaysWhatStoppedIt) {
  testing::TempHome home;
  core::config_reload();
  CapturedLog& log = CapturedLog::installed();
  log.take();
  run_background_job("pi-sync", dashboard_features().work);
  EXPECT_EQ(log.take(), std::vector<std::string>{"brelvix::pi warning SDE not loaded"});
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
