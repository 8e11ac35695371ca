/*
 * Checks when scheduled jobs start, using fake clocks but real worker threads: the first delays,
 * the gap after a slow run, the schedule after an exception and the early rerun once ESI is back.
 * Each test installs its clock before it builds the pool and the scheduler. The job callbacks note
 * their times under a mutex, as they run beside the test's own thread. The scheduler lives in an
 * inner scope, so it is gone before the notes are read without that lock. Tests with a
 * SteppedClock move time themselves, second by second, while those with a ManualClock only wait
 * for enough runs.
 */
#include "app/jobs/job_scheduler.hpp"

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/jobs/esi_reruns.hpp"
#include "app/server/job_table.hpp"
#include "core/build_settings.hpp"
#include "core/esi/esi_outage.hpp"
#include "job_test_support.hpp"

namespace brelvix::app {
namespace {

using std::chrono::seconds;

// A first delay depends on the job's position in JOB_TABLE, so reordering the table moves the
// first runs.
std::vector<ScheduledJob> table_jobs() {
  std::vector<ScheduledJob> jobs;
  for (size_t i = 0; i < JOB_TABLE.size(); ++i) {
    jobs.push_back({JOB_TABLE[i].id, seconds(JOB_TABLE[i].every_secs), seconds(first_run_delay_secs(i))});
  }
  return jobs;
}

// Runs `work` on a fake clock until `done` holds (checked under the test's lock).
struct Recorder {
  std::mutex mutex;
  std::condition_variable changed;
  // The limit is 20 seconds of real time, not of the fake clock, so a stuck scheduler fails the
  // test instead of hanging it. The predicate runs with the mutex held and must not lock it again.
  template <class Pred>
  bool wait(Pred done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(20), done);
  }
};

TEST(JobScheduler, FirstRunsComeAtTheStaggeredDelays) {
  SteppedClock clock;
  base::ScopedClock installed(clock);
  WorkerPool pool(4);
  std::map<std::string, seconds> first;
  std::mutex mutex;
  {
    JobScheduler scheduler(table_jobs(), pool, [&](std::string_view id) {
      std::lock_guard lock(mutex);
      // try_emplace keeps the earliest time, so a job that comes round again while others still
      // wait for their first run does not overwrite it.
      first.try_emplace(std::string(id), std::chrono::duration_cast<seconds>(clock.offset()));
    });
    for (int steps = 0; steps < 10000; ++steps) {
      {
        std::lock_guard lock(mutex);
        if (first.size() == JOB_TABLE.size()) break;
      }
      clock.step(1, [&] { return pool.busy() == 0; });
    }
    // Nobody steps the clock after this point, so it is released before the scheduler's destructor
    // runs.
    clock.run_free();
  }
  // Most jobs sit ten seconds apart from 5 to 145, with 95 and 105 left out, while tracker and
  // gank-feed start early. The list is written out by hand and compared whole, so a job added to
  // the table needs an entry here too.
  const std::map<std::string, seconds> expected = {
      {"finance-sync", seconds(5)},   {"mining-sync", seconds(15)},   {"flip-scan", seconds(25)},
      {"industry-scan", seconds(35)}, {"pi-scan", seconds(45)},       {"pi-sync", seconds(55)},
      {"lp-scan", seconds(65)},       {"industry-sync", seconds(75)}, {"notifier", seconds(85)},
      {"tracker", seconds(5)},        {"gank-feed", seconds(6)},      {"gank-sweep", seconds(115)},
      {"haul-scan", seconds(125)},    {"update-check", seconds(135)}, {"site-check", seconds(145)},
  };
  EXPECT_EQ(first, expected);
}

TEST(JobScheduler, ASlowRunDelaysTheNextAndNeverOverlaps) {
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  WorkerPool pool(4);
  Recorder recorder;
  std::vector<std::pair<seconds, seconds>> runs;  // start and end of each run
  int active = 0;
  int most_active = 0;
  auto now = [&] { return std::chrono::duration_cast<seconds>(clock.monotonic_now().time_since_epoch()); };
  {
    JobScheduler scheduler({{"flip-scan", seconds(900), seconds(25)}}, pool, [&](std::string_view) {
      {
        std::lock_guard lock(recorder.mutex);
        most_active = std::max(most_active, ++active);
      }
      seconds start = now();
      // The run lasts 1,200 s, longer than its 900 s interval. The lock is not held meanwhile, as
      // it would keep an overlapping run from raising the active count and so hide it.
      clock.sleep_for(std::chrono::minutes(20));
      std::lock_guard lock(recorder.mutex);
      --active;
      runs.emplace_back(start, now());
      recorder.changed.notify_all();
    });
    ASSERT_TRUE(recorder.wait([&] { return runs.size() >= 3; }));
  }
  EXPECT_EQ(most_active, 1);
  EXPECT_EQ(runs[0].first, seconds(25));
  EXPECT_EQ(runs[0].second, seconds(25 + 1200));
  // The interval counts from the end of a run, not from its start: 25 to 1225, then 2125 to 3325,
  // then 4225.
  EXPECT_EQ(runs[1].first, runs[0].second + seconds(900));
  EXPECT_EQ(runs[2].first, runs[1].second + seconds(900));
}

TEST(JobScheduler, AJobThatThrowsIsLoggedAndKeepsItsSchedule) {
  auto& log = CapturedLog::installed();
  // Drops lines logged earlier, since the check at the end looks at the first one.
  log.take();
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  WorkerPool pool(2);
  Recorder recorder;
  std::vector<seconds> starts;
  {
    JobScheduler scheduler({{"gank-feed", seconds(6), seconds(6)}}, pool, [&](std::string_view) {
      {
        std::lock_guard lock(recorder.mutex);
        starts.push_back(std::chrono::duration_cast<seconds>(clock.monotonic_now().time_since_epoch()));
        recorder.changed.notify_all();
      }
      throw std::runtime_error("feed closed");
    });
    ASSERT_TRUE(recorder.wait([&] { return starts.size() >= 3; }));
  }
  EXPECT_EQ(starts[0], seconds(6));
  EXPECT_EQ(starts[1], seconds(12));
  EXPECT_EQ(starts[2], seconds(18));
  auto lines = log.take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "brelvix::jobs warning job gank-feed failed: feed closed");
}

// A job that ended while ESI was down runs again as soon as ESI answers, not an interval later.
TEST(JobScheduler, AJobThatRanWhileEsiWasDownRunsAgainOnceEsiAnswers) {
  // The outage state outlives a single test, so it is cleared before this one relies on it.
  core::esi_outage_forget();
  SteppedClock clock;
  base::ScopedClock installed(clock);
  const std::string esi = core::service_base_url(core::Service::Esi);
  WorkerPool pool(2);
  std::mutex mutex;
  std::vector<seconds> starts;
  auto at = [&] { return std::chrono::duration_cast<seconds>(clock.offset()); };
  auto started = [&] {
    std::lock_guard lock(mutex);
    return starts.size();
  };
  {
    JobScheduler scheduler({{"finance-sync", seconds(3600), seconds(5)}}, pool, [&](std::string_view id) {
      bool first = false;
      {
        std::lock_guard lock(mutex);
        starts.push_back(at());
        first = starts.size() == 1;
      }
      // Only the first run reports ESI as down, but each run asks for a rerun. The second finds
      // ESI answering and must not cause a third.
      if (first) (void)core::esi_outage_down(esi, "HTTP 503");
      rerun_if_esi_is_down(id);
    });
    auto idle = [&] { return pool.busy() == 0; };
    while (at() < seconds(60)) clock.step(1, idle);
    EXPECT_EQ(started(), 1u) << "ESI counts as down until it answers, past the pause's wait too";
    core::esi_outage_answered(esi);
    while (at() < seconds(70)) clock.step(1, idle);
    EXPECT_EQ(started(), 2u) << "once again, and then an interval after";
    clock.run_free();
  }
  EXPECT_EQ(starts[0], seconds(5));
  // The clock stood at 60 s when ESI answered. The normal interval would have put this start at
  // about 3,605 s.
  EXPECT_EQ(starts[1], seconds(60));
}

}  // namespace
}  // namespace brelvix::app
