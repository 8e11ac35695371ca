/*
 * Takes the work that dashboard_features hands to the background jobs and checks it from two
 * sides: pi-sync is really run in an empty home, the others are only checked for having a
 * function.
 */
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
  // Drops lines logged earlier, so the comparison below sees pi-sync's alone.
  log.take();
  run_background_job("pi-sync", dashboard_features().work);
  EXPECT_EQ(log.take(), std::vector<std::string>{"brelvix::pi warning SDE not loaded"});
  core::config_reload();
}

TEST(DashboardJobs, EveryJobHasItsOwnersWork) {
  testing::TempHome home;
  core::config_reload();
  const JobWork work = dashboard_features().work;
  const std::pair<const char*, const std::function<void()>*> jobs[] = {
      {"finance-sync", &work.sync_finances}, {"mining-sync", &work.sync_mining},
      {"pi-sync", &work.run_pi_sync},        {"industry-sync", &work.sync_industry_jobs},
      {"notifier", &work.notify_alerts},     {"tracker", &work.run_tracker_tick},
      {"gank-feed", &work.gank_feed},        {"gank-sweep", &work.gank_sweep},
      {"update-check", &work.check_for_update}, {"site-check", &work.run_site_check},
  };
  // Tests whether the std::function holds a target; nothing is called.
  for (const auto& [job, set] : jobs) EXPECT_TRUE(*set) << job;
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
