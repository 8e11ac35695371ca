// The gank watch's stored data at full size: reading 50,000 ganks of 10 attackers back and
// ranking them with warm caches (what every gank watch page and contact run does), storing
// 10,000 new kills, and one State write holding 20 pilots x 300 marks and 5,000 fights.
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/gank/gank_area.hpp"
#include "app/gank/gank_ranking.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/kill_store.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/gank/records_json.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;
namespace fx = brelvix::testing::fixture;

constexpr int GANKS = 50000;
constexpr int ATTACKERS = 10;
constexpr int PILOTS = 3000;
constexpr int CORPORATIONS = 300;

// A home with the fixture universe and a fake ESI that knows every pilot's corporation.
struct BenchHome : testing::LoopbackHome {
  // The fake answers for exactly the ids listed in the request body and puts them all in one
  // corporation. That is not the corporation stored with the generated attackers, which comes from
  // corporation_of.
  BenchHome() {
    (void)testing::install_fixture_universe(core::universe_db_path());
    fake.on_request("POST", "/characters/affiliation", [](const testing::ReceivedRequest& request) {
      nlohmann::json answer = nlohmann::json::array();
      for (const nlohmann::json& id : nlohmann::json::parse(request.body)) {
        answer.push_back({{"character_id", id}, {"corporation_id", 1000166}});
      }
      return testing::json_answer(answer.dump());
    });
  }
};

// One home serves all the benchmarks here, so kills stored by one are still there for the next. It
// has to be called before the store is touched.
BenchHome& bench_home() {
  static BenchHome home;
  return home;
}

// Pilot 2112000033 leaves 33 modulo 300 and so belongs to corporation 98000033, wherever the pilot
// turns up.
int64_t corporation_of(int64_t pilot) { return 98000000 + pilot % CORPORATIONS; }
// Corporations whose remainder divides by 3 are in an alliance, and 0 stands for none. As 30
// divides 300, pilots of one corporation share an alliance: pilot 2112000033 and the rest of
// remainder 33 get 99000003.
int64_t alliance_of(int64_t pilot) { return pilot % CORPORATIONS % 3 == 0 ? 99000000 + pilot % 30 : 0; }

// Numbers the kills upwards from first_id, so callers must keep their ranges apart. The generator
// is taken by reference, and a second call continues its sequence instead of repeating the first
// batch.
std::vector<domain::GankKill> make_ganks(int count, int64_t first_id, std::mt19937_64& random) {
  const int64_t systems[] = {fx::JITA, fx::PERIMETER, fx::NIARJA, fx::AMARR, fx::UEDAMA, fx::DODIXIE,
                             fx::HEK,  fx::RENS,      fx::OTELA,  fx::IKUCHI, fx::KISOGO};
  double now = base::unix_now();
  std::vector<domain::GankKill> ganks;
  for (int i = 0; i < count; ++i) {
    domain::GankKill gank;
    gank.killmail_id = first_id + i;
    // Spreads the kills over the last 89 days. The readers below cut off at 90 days, so none of
    // them drops out of the window while the benchmarks run.
    gank.time = domain::iso_utc_from_secs(now - static_cast<double>(random() % (89 * 86400)));
    gank.system_id = systems[random() % std::size(systems)];
    gank.value = static_cast<double>(random() % 1000000000);
    for (int a = 0; a < ATTACKERS; ++a) {
      // Half a million attacker entries over 3,000 pilots average about 167 for each pilot, which
      // gives the ranking long histories to add up. A pilot can be drawn twice for the same kill.
      int64_t pilot = 2112000000 + static_cast<int64_t>(random() % PILOTS);
      gank.attackers.push_back({pilot, corporation_of(pilot), alliance_of(pilot)});
    }
    ganks.push_back(std::move(gank));
  }
  return ganks;
}

// The static's initializer runs on the first call only. Later calls, from other benchmarks or from
// the framework repeating one, find the ganks already stored.
void store_ganks_once() {
  static bool stored = [] {
    bench_home();
    std::mt19937_64 random(7);
    app::gank_insert_kills(make_ganks(GANKS, 1, random));
    return true;
  }();
  (void)stored;
}

domain::Cfg watched_area() {
  domain::Cfg cfg;
  cfg.center = "Jita";
  cfg.jumps = 30;
  cfg.min_group = 50;
  return cfg;
}

void BM_GankKillsSince(benchmark::State& state) {
  store_ganks_once();
  auto area = app::gank_compute_area(watched_area());
  if (!area) {
    state.SkipWithError(area.error().c_str());
    return;
  }
  // Computed once before the loop, so the iterations ask for the same window and don't time the
  // date formatting.
  std::string cutoff = domain::iso_utc_from_secs(base::unix_now() - 90 * 86400.0);
  size_t read = 0;
  for (auto _ : state) {
    read = app::gank_kills_since(cutoff, area->systems).size();
    benchmark::DoNotOptimize(read);
  }
  state.counters["ganks"] = static_cast<double>(read);
}
BENCHMARK(BM_GankKillsSince)->Unit(benchmark::kMillisecond);

// The ranking's own step over the ganks read, without the store.
void BM_RankAttackers(benchmark::State& state) {
  store_ganks_once();
  auto area = app::gank_compute_area(watched_area());
  std::string cutoff = domain::iso_utc_from_secs(base::unix_now() - 90 * 86400.0);
  auto ganks = app::gank_kills_since(cutoff, area ? area->systems : std::set<int64_t>{});
  size_t rows = 0;
  for (auto _ : state) {
    rows = domain::gank_rank_attackers(ganks, cutoff, watched_area().min_group, {}).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RankAttackers)->Unit(benchmark::kMillisecond);

void BM_RankGankersWarm(benchmark::State& state) {
  store_ganks_once();
  domain::Cfg cfg = watched_area();
  auto first = app::gank_rank_gankers(cfg);  // fills the caches
  if (!first) {
    state.SkipWithError(first.error().c_str());
    return;
  }
  size_t rows = 0;
  for (auto _ : state) {
    // A ranking that fails inside the loop counts as an empty one, and a "rows" counter of 0 would
    // show it.
    rows = app::gank_rank_gankers(cfg).value_or(std::vector<domain::GankerEntry>{}).size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RankGankersWarm)->Unit(benchmark::kMillisecond);

void BM_InsertKills(benchmark::State& state) {
  bench_home();
  std::mt19937_64 random(11);
  // Starts far above the ids 1 to 50,000 used by store_ganks_once, so these kills are new to the
  // store.
  int64_t next_id = 10'000'000;
  size_t added = 0;
  for (auto _ : state) {
    // Generating 10,000 kills with their attackers is left out of the measured time.
    state.PauseTiming();
    auto kills = make_ganks(static_cast<int>(state.range(0)), next_id, random);
    // Moves to a fresh block of ids, 10,000,000 and then 10,010,000. Repeating a block would offer
    // the store kills it already has.
    next_id += state.range(0);
    state.ResumeTiming();
    added = app::gank_insert_kills(kills);
  }
  state.counters["added"] = static_cast<double>(added);
}
// Three fixed iterations add 30,000 kills to the shared store. Benchmarks run in the order they
// are registered unless told otherwise, so the reading ones above see just the first 50,000;
// registering this one earlier would change their results.
BENCHMARK(BM_InsertKills)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StateWrite(benchmark::State& state) {
  bench_home();
  domain::State big;
  for (int pilot = 0; pilot < 20; ++pilot) {
    // Each pilot gets a block of 1,000 ids and uses 300 of it, so no mark is shared. The third
    // pilot holds 2112002000 to 2112002299.
    std::vector<int64_t>& ids = big.applied[std::to_string(90000001 + pilot)];
    for (int i = 0; i < 300; ++i) ids.push_back(2112000000 + pilot * 1000 + i);
  }
  std::string now = domain::iso_utc_from_secs(base::unix_now());
  for (int i = 0; i < 5000; ++i) {
    big.fights.push_back({30000000 + i, now, fx::JITA, {2112000001 + i, 2112000002 + i, 2112000003 + i}});
  }
  (void)app::update_gank_state([&big](domain::State& stored) { stored = big; });
  for (auto _ : state) {
    // Only one small field changes, so the time is the cost of an update while the large State is
    // stored.
    auto written = app::update_gank_state([&now](domain::State& stored) { stored.feed_at = now; });
    if (!written) state.SkipWithError(written.error().c_str());
  }
  // The size comes from the State built above, before feed_at was set, so it can differ by a few
  // bytes from what is stored.
  state.counters["bytes"] = static_cast<double>(domain::serialize_gank_state(big).dump().size());
}
BENCHMARK(BM_StateWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
