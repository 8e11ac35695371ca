// The industry job archive over 20 pilots with 100 manufacturing jobs each, against
// zero-latency fakes of ESI and Fuzzwork on the fixture universe: the first run stores 2,000
// new jobs with their material cost, a steady run after it only moves their status.
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "app/industry/industry_job_archive.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

// Times the job archive's sync in two states of its table. A fixture installs the universe, writes
// the signed-in pilots and registers each pilot's job list and the mineral prices with the fakes.
// One benchmark empties the table before every sync, so all the jobs are new. The other syncs once
// before the loop, so the jobs are already stored when timing starts.
constexpr int kPilots = 20;
constexpr int kJobs = 100;

struct Archive : testing::LoopbackHome {
  // The base class is constructed before this member, so its fake service already exists when it
  // is passed in here.
  testing::FakeFuzzwork fuzzwork{fake};

  Archive() {
    testing::install_fixture_universe(core::universe_db_path());
    std::vector<core::Character> pilots;
    for (int p = 0; p < kPilots; ++p) {
      int64_t id = 90000000 + p;
      pilots.push_back(testing::signed_in_pilot(id, "Pilot " + std::to_string(p), testing::all_sso_scopes(), "a"));
      json jobs = json::array();
      for (int j = 0; j < kJobs; ++j) {
        bool rifter = j % 2 == 0;
        // Job ids must differ across pilots, or the table would hold fewer rows than intended.
        // Pilot 3, job 7 gets 1000307, and the ids run from 1000000 to 1001999.
        jobs.push_back({{"job_id", 1000000 + p * kJobs + j}, {"activity_id", 1},
                        {"blueprint_type_id", rifter ? testing::fixture::RIFTER_BLUEPRINT : testing::fixture::AUTOCANNON_BLUEPRINT},
                        {"blueprint_id", 7000 + j}, {"runs", 1 + j % 10}, {"cost", 1000.5},
                        {"facility_id", testing::fixture::JITA_STATION}, {"start_date", "2026-08-18T10:00:00Z"},
                        {"end_date", "2026-08-19T10:00:00Z"}, {"status", "active"}});
      }
      fake.on("GET", "/characters/" + std::to_string(id) + "/industry/jobs", testing::json_answer(jobs.dump()));
    }
    testing::write_pilots(home, pilots);
    // Only these four minerals are given a price here.
    for (int64_t mineral : {34, 35, 36, 37}) fuzzwork.set_aggregate(mineral, testing::fuzzwork_aggregate(5, 10, 4, 10));
  }

  void empty_table() {
    auto db = core::open_app_db(core::app_db_path());
    db->exec("DELETE FROM industry_jobs");
  }
};

void ArchiveFirstRunOf2000Jobs(benchmark::State& state) {
  Archive archive;
  for (auto _ : state) {
    // The delete runs with the clock stopped. It clears the table and nothing else; the same
    // Archive, with its home and fakes, serves all iterations.
    state.PauseTiming();
    archive.empty_table();
    state.ResumeTiming();
    benchmark::DoNotOptimize(app::sync_industry_jobs());
  }
}
BENCHMARK(ArchiveFirstRunOf2000Jobs)->Unit(benchmark::kMillisecond);

void ArchiveSteadyRunOf2000Jobs(benchmark::State& state) {
  Archive archive;
  // Untimed run that stores the jobs, so the loop does not measure a first insert.
  app::sync_industry_jobs();
  for (auto _ : state) benchmark::DoNotOptimize(app::sync_industry_jobs());
}
BENCHMARK(ArchiveSteadyRunOf2000Jobs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
