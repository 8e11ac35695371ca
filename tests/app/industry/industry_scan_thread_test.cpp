/*
 * Runs the industry scan's start and thread code against fakes of the clock, the thread starter,
 * ESI and Fuzzwork, and reads the outcome from one shared scan state behind a lock. A test seeds
 * that state, starts a scan, joins the threads and only then looks at running, error, status and
 * the last result. Several tests leave the universe uninstalled on purpose: the scan then fails at
 * once with a known error, which proves that its body ran. The last test checks separately how the
 * home system is chosen.
 */
#include "app/industry/industry_scan_thread.hpp"

#include <stdexcept>

#include "app/industry/industry_scan.hpp"
#include "app/industry/industry_sde.hpp"
#include "core/app_db.hpp"
#include "industry_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;
using domain::IndustryScanResult;

// Only the home system is filled in. Tests recognise this result by its address or by that system,
// which differs from the new scan's where a replacement is expected.
std::shared_ptr<const IndustryScanResult> earlier_result(int64_t home_system) {
  IndustryScanResult result;
  result.home_system = home_system;
  return std::make_shared<const IndustryScanResult>(std::move(result));
}

class IndustryScanThreadTest : public IndustryTest {
 protected:
  // Prices enough for a scan to succeed.
  void market() {
    // Without the universe the scan would stop at the missing map before it asked for any price.
    universe();
    for (int64_t type : {TRITANIUM, PYERITE, MEXALLON, ISOGEN, RIFTER, RIFTER_BLUEPRINT}) sell_everywhere(type, 100);
    esi_json("/industry/systems", json::array());
  }

  // Copies the state while the temporary lock is held and releases it on return, so a test can
  // call this repeatedly without blocking the scan. The copy shares the last result by pointer.
  domain::IndustryScanState state() { return *domain::lock_industry_scan_state(); }
};

TEST_F(IndustryScanThreadTest, ASecondStartWhileAScanRunsChangesNothing) {
  std::vector<std::function<void()>> parked;
  // Keeps the body instead of running it and reports success, which freezes the scan between its
  // start and its first step.
  install_scan_thread_starter([&](std::function<void()> body) -> std::expected<void, std::string> {
    parked.push_back(std::move(body));
    return {};
  });
  start_industry_scan();
  EXPECT_TRUE(state().running);
  EXPECT_EQ(state().status, INDUSTRY_SCAN_STARTING);
  // A text that differs from the starting one, so a second start that reset the status would show.
  domain::lock_industry_scan_state()->status = "Reading Ava…";
  start_industry_scan();
  EXPECT_EQ(parked.size(), 1u);
  EXPECT_EQ(state().status, "Reading Ava…");

  // The parked body now runs on the test's own thread, so no join is needed before the state is
  // read.
  parked[0]();
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().error, SDE_NOT_LOADED_FOR_INDUSTRY);
  EXPECT_EQ(state().status, "");
}

TEST_F(IndustryScanThreadTest, ARefusedThreadLeavesTheScanIdleWithItsErrorAndTheNextStartRuns) {
  threads_.refuse_next(1);
  start_industry_scan();
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().error, INDUSTRY_SCAN_NOT_STARTED);
  EXPECT_EQ(state().status, "");

  // The refusal covered one start only, so this one gets its thread.
  start_industry_scan();
  threads_.join();
  EXPECT_EQ(state().error, SDE_NOT_LOADED_FOR_INDUSTRY) << "the scan ran";
}

TEST_F(IndustryScanThreadTest, AFailedScanKeepsTheEarlierResultAndEmptiesTheStatus) {
  market();
  // The map and the other prices are in place, so the failing station alone decides the error.
  fuzzwork_.fail_station(AMARR_STATION);
  auto earlier = earlier_result(JITA);
  domain::lock_industry_scan_state()->last = earlier;
  start_industry_scan();
  threads_.join();
  domain::IndustryScanState after = state();
  EXPECT_FALSE(after.running);
  EXPECT_EQ(after.error, HUB_PRICES_FAILED);
  EXPECT_EQ(after.status, "");
  // Shared pointers compare by address: the very same object must still be there, not an equal
  // copy.
  EXPECT_EQ(after.last, earlier);
}

// The scan that meets ESI down asks Fuzzwork nothing, starts no invention scan and leaves the
// earlier result with ESI's sentence as the scan's error; the first scan once ESI answers
// again replaces the result as usual.
TEST_F(IndustryScanThreadTest, AScanThatFindsEsiDownKeepsTheEarlierResultUntilEsiAnswers) {
  market();
  // A signed-in pilot gives the scan an ESI read, the skills, that can meet the outage.
  testing::write_pilots(home_, {testing::signed_in_pilot(90000001, "Ava", testing::all_sso_scopes())});
  fake_.on("GET", "/characters/90000001/skills", esi_unavailable());
  auto earlier = earlier_result(AMARR);
  domain::lock_industry_scan_state()->last = earlier;
  std::atomic<size_t> threads{0};
  threads_.on_start([&] { ++threads; });
  start_industry_scan();
  threads_.join();
  domain::IndustryScanState after = state();
  EXPECT_FALSE(after.running);
  EXPECT_EQ(after.error, ESI_DOWN);
  EXPECT_EQ(after.status, "");
  EXPECT_EQ(after.last, earlier);
  // The skills are tried four times before the scan gives up, and the standings are then never
  // asked for.
  EXPECT_EQ(fake_.count("GET", "/characters/90000001/skills"), 4u);
  EXPECT_EQ(fake_.count("GET", "/characters/90000001/standings"), 0u);
  EXPECT_TRUE(fuzzwork_.queries().empty());
  EXPECT_EQ(threads.load(), 1u) << "no invention scan";

  fake_.on("GET", "/characters/90000001/skills", testing::json_answer(R"({"skills":[]})"));
  // The clock moves on before the restart, so the new scan asks ESI again rather than going by the
  // remembered outage.
  clock_.advance(31s);
  start_industry_scan();
  threads_.join();
  after = state();
  EXPECT_EQ(after.error, "");
  ASSERT_TRUE(after.last);
  EXPECT_NE(after.last, earlier);
  EXPECT_EQ(after.last->home_system, JITA);
}

TEST_F(IndustryScanThreadTest, AnEngineThatThrowsStopsTheScanUnexpectedlyAndALaterStartWorks) {
  // Set by hand because the thread function is called directly, without the start that would set
  // it. Otherwise the check that running is cleared would prove nothing.
  domain::lock_industry_scan_state()->running = true;
  // The engine normally reports failure through its return value. An exception bypasses that, and
  // the state must show the fixed sentence, not the exception's text.
  run_industry_scan_thread([]() -> std::expected<IndustryScanResult, std::string> {
    throw std::runtime_error("out of disk");
  });
  EXPECT_FALSE(state().running);
  EXPECT_EQ(state().error, INDUSTRY_SCAN_STOPPED);

  start_industry_scan();
  threads_.join();
  EXPECT_EQ(state().error, SDE_NOT_LOADED_FOR_INDUSTRY);
}

TEST_F(IndustryScanThreadTest, AGoodScanReportsItsWholeSecondsAndReplacesTheResult) {
  market();
  // The scan takes 12.4 seconds by the clock.
  fake_.on_request("GET", "/markets/prices", [&](const testing::ReceivedRequest&) {
    // Moving the clock while the answer is being made puts the 12.4 seconds between the scan's
    // start and its end. The status shows 12, while elapsed keeps the fraction.
    clock_.advance(12400ms);
    return testing::json_answer("[]");
  });
  domain::lock_industry_scan_state()->last = earlier_result(AMARR);
  start_industry_scan();
  threads_.join();
  domain::IndustryScanState after = state();
  EXPECT_EQ(after.error, "");
  EXPECT_EQ(after.status, "Finished in 12s.");
  ASSERT_TRUE(after.last);
  EXPECT_EQ(after.last->home_system, JITA);
  EXPECT_DOUBLE_EQ(after.last->elapsed, 12.4);
  EXPECT_DOUBLE_EQ(after.last->finished_at, base::unix_seconds(clock_.now()));
}

TEST_F(IndustryScanThreadTest, TheHomeSystemComesFromTheSettingsThenTheLastScanThenTheNewestJob) {
  universe();
  auto app_db = core::open_app_db(core::app_db_path());
  ASSERT_TRUE(app_db);
  struct Case {
    const char* what;
    int64_t home;
    int64_t last_system;  // 0: no scan yet
    std::vector<std::tuple<int64_t, int64_t, const char*>> jobs;  // activity, facility, start date
    std::optional<int64_t> system;
  };
  // In the newest job case the activity 3 job of 15 August is the latest but isn't manufacturing.
  // Of the two activity 1 jobs, 10 August beats 1 August, which gives Amarr.
  const Case cases[] = {
      {"a chosen NPC station wins over the last scan", AMARR_STATION, JITA, {}, AMARR},
      {"the last scan", 0, DODIXIE, {{1, AMARR_STATION, "2026-08-10"}}, DODIXIE},
      {"a structure home falls through to the last scan", 1000000000001, DODIXIE, {}, DODIXIE},
      {"the newest manufacturing job",
       0,
       0,
       {{1, JITA_STATION, "2026-08-01"}, {1, AMARR_STATION, "2026-08-10"}, {3, DODIXIE_STATION, "2026-08-15"}},
       AMARR},
      {"nothing to go by", 0, 0, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    settings({{"home", c.home}});
    domain::lock_industry_scan_state()->last = c.last_system ? earlier_result(c.last_system) : nullptr;
    // Jobs of the case before would otherwise answer for this one, above all in the last case,
    // which expects no system.
    app_db->exec("DELETE FROM industry_jobs");
    int64_t job_id = 1;
    for (auto [activity, facility, start] : c.jobs) {
      SQLite::Statement insert(*app_db,
                               "INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, runs, "
                               "units, facility_id, start_date, end_date, status) "
                               "VALUES (?1, 1, ?2, 691, 1, 1, ?3, ?4, ?4, 'delivered')");
      insert.bind(1, job_id++);
      insert.bind(2, activity);
      insert.bind(3, facility);
      insert.bind(4, start);
      insert.exec();
    }
    EXPECT_EQ(industry_home_system(), c.system) << c.what;
  }
}

}  // namespace
}  // namespace brelvix::app
