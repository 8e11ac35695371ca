/*
 * Drives the background-job dispatcher and the new-pilot check with work that only records its
 * name, so that a test can compare what ran and in which order. RecordingWork supplies the
 * callables, run_background_job or NewPilotHook::run calls them, and the test then reads `calls`.
 * The outage state, the queued reruns and the captured log outlive a single test, so tests that
 * depend on them reset or drain them first. One test runs the default work instead, over an empty
 * temporary home.
 */
#include "app/jobs/job_work.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "app/jobs/esi_reruns.hpp"
#include "app/jobs/new_pilot_hook.hpp"
#include "app/server/job_table.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/esi/esi_outage.hpp"
#include "job_test_support.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Every work function writes its name into `calls`.
struct RecordingWork {
  std::vector<std::string> calls;
  size_t pilots = 0;

  // The closure holds `this` and its own copy of the name, so the RecordingWork must outlive every
  // starter made from it and must not move.
  std::function<void()> note(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
  ScanStarters scans() { return {note("industry"), note("pi"), note("lp"), note("flip"), note("haul")}; }
  // The entries are matched to the fields by position. The pilot count is read through `this` at
  // call time, so a test can change `pilots` after building the work. The hook entry only notes
  // its call and starts none of the scans it is given.
  JobWork work() {
    return {scans(),           note("finances"), note("mining"),  note("pi-sync"),       note("industry-sync"),
            note("notifier"),  note("tracker"),  note("gank-feed"), note("gank-sweep"),  note("update"),
            note("site"),      [this] { return pilots; }, [this](const ScanStarters&) { calls.push_back("hook"); }};
  }
};

TEST(RunBackgroundJob, CallsEachJobsOwnerAndNothingForUnknownNames) {
  RecordingWork recording;
  JobWork work = recording.work();
  struct Case {
    const char* job;
    std::vector<std::string> calls;
  };
  // `pilots` is still 0 here, which is why flip-scan expects no call. The tracker job runs the
  // hook before the tracker itself, and "Tracker" shows that ids match by case.
  const Case cases[] = {
      {"finance-sync", {"finances"}},     {"mining-sync", {"mining"}},       {"flip-scan", {}},
      {"industry-scan", {"industry"}},    {"pi-scan", {"pi"}},               {"pi-sync", {"pi-sync"}},
      {"lp-scan", {"lp"}},                {"industry-sync", {"industry-sync"}}, {"notifier", {"notifier"}},
      {"tracker", {"hook", "tracker"}},   {"gank-feed", {"gank-feed"}},     {"gank-sweep", {"gank-sweep"}},
      {"haul-scan", {"haul"}},            {"update-check", {"update"}},     {"site-check", {"site"}},
      {"Tracker", {}},                    {"", {}},
  };
  for (const auto& c : cases) {
    recording.calls.clear();
    run_background_job(c.job, work);
    EXPECT_EQ(recording.calls, c.calls) << c.job;
  }
  recording.pilots = 1;
  recording.calls.clear();
  run_background_job("flip-scan", work);
  EXPECT_EQ(recording.calls, std::vector<std::string>{"flip"});
  // Catches a table entry that the dispatcher does not handle. `pilots` stays at 1 for this loop,
  // otherwise flip-scan would record nothing and fail it.
  for (const Job& job : JOB_TABLE) {
    recording.calls.clear();
    run_background_job(job.id, work);
    EXPECT_FALSE(recording.calls.empty()) << job.id;
  }
}

// The syncs do their work before they return: one that ends while ESI is down waits for its
// answer; the scans ask for themselves when their threads end, the rest never read ESI.
TEST(RunBackgroundJob, SyncsThatEndWhileEsiIsDownRunAgainOnceItAnswers) {
  // Drops any outage noted earlier in the process, so that the down and answered steps below start
  // from a known state.
  core::esi_outage_forget();
  RecordingWork recording;
  JobWork work = recording.work();
  const std::string esi = core::service_base_url(core::Service::Esi);
  (void)core::esi_outage_down(esi, "HTTP 503");
  for (const Job& job : JOB_TABLE) run_background_job(job.id, work);
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "none while ESI is down";
  core::esi_outage_answered(esi);
  // The comparison depends on order: the names come back sorted alphabetically.
  EXPECT_EQ(take_reruns_once_esi_answers(), (std::vector<std::string>{"finance-sync", "gank-sweep", "industry-sync",
                                                                       "mining-sync", "notifier", "pi-sync"}));
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "each rerun once";
  for (const Job& job : JOB_TABLE) run_background_job(job.id, work);
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "runs while ESI is up ask for nothing";
}

TEST(DefaultJobWork, EveryJobRunsWithAnEmptyStore) {
  testing::TempHome home;
  core::config_reload();
  EXPECT_EQ(sync_count_characters(), 0u);
  JobWork work = default_job_work();
  for (const Job& job : JOB_TABLE) EXPECT_NO_THROW(run_background_job(job.id, work)) << job.id;
}

// Members are built in the order written: `file` needs `home`, `hook` needs `file`, and `scans`
// point into `recording`. Moving one above what it uses would break the set-up.
struct Hook : ::testing::Test {
  testing::TempHome home;
  std::filesystem::path file = home.data() / "characters.json";
  RecordingWork recording;
  NewPilotHook hook{file, [this] { return recording.pilots; }};
  ScanStarters scans = recording.scans();
  CapturedLog& log = CapturedLog::installed();

  void write(std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    // A fresh last-write time even on a coarse file system.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(++writes));
  }
  // Grows with each write, so the second write is pushed 2 s ahead and the first only 1 s. Two
  // writes within one tick of the file system still get different times.
  int writes = 0;
};

TEST_F(Hook, AnAddedPilotStartsTheFiveScansOnce) {
  // The sink is shared by the whole process, so records of earlier tests are thrown away first.
  log.take();
  recording.pilots = 1;
  write("one");
  hook.run(scans);
  EXPECT_TRUE(recording.calls.empty()) << "the first look only records";
  // Only the count changes here, not the file. The hook still remembers 1, so the write of "two"
  // below is seen as a rise from 1 to 2.
  recording.pilots = 2;
  hook.run(scans);
  EXPECT_TRUE(recording.calls.empty()) << "an unchanged file is not counted again";
  write("two");
  hook.run(scans);
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"industry", "pi", "lp", "flip", "haul"}));
  EXPECT_EQ(log.take(), std::vector<std::string>{"brelvix::sync info a character was added: starting the scans"});
  recording.calls.clear();
  hook.run(scans);
  EXPECT_TRUE(recording.calls.empty());
}

// The counts go 2, 1, 1, 0 and 3, and only the last step is a rise.
TEST_F(Hook, RemovalsAndRewritesStartNothingButARecreatedLargerFileDoes) {
  recording.pilots = 2;
  write("two");
  hook.run(scans);
  recording.pilots = 1;
  write("one");
  hook.run(scans);
  write("one, token refreshed");
  hook.run(scans);
  EXPECT_TRUE(recording.calls.empty());
  std::filesystem::remove(file);
  recording.pilots = 0;
  hook.run(scans);
  EXPECT_TRUE(recording.calls.empty());
  recording.pilots = 3;
  write("three");
  hook.run(scans);
  // One call for each starter, so the whole sequence started the scans exactly once.
  EXPECT_EQ(recording.calls.size(), 5u);
}

}  // namespace
}  // namespace brelvix::app
