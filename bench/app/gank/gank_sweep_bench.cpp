// One sweep page of 200 ganks whose killmails are already kept: the region pass of a sweep over
// the fixture universe, zKillboard's page from a loopback fake, the pauses on a manual clock.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/gank_sweep.hpp"
#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/esi/killmail_fetch.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/gank/records_json.hpp"
#include "platform/toast.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;
namespace fx = testing::fixture;

constexpr int ENTRIES = 200;

// Pads the id to 40 hexadecimal digits, so 200 ends in c8. The page entry and the cached killmail
// both take their hash from here, which keeps the two in step.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

// The order of the members counts: the fake must be running before its address is copied, and the
// address must exist before the environment entry that points to it. The constructor body then
// runs with the environment and the clock in place.
struct Fixture {
  testing::TempHome home;
  testing::FakeService fake;
  testing::ScopedEnv contact{"EVE_CONTACT", "bench@example.com"};
  std::string api = fake.base_url() + "/api";
  testing::ScopedEnv api_url{"BRELVIX_ZKB_API_URL", api.c_str()};
  testing::ScopedEnv esi{"BRELVIX_ESI_URL", fake.base_url().c_str()};
  base::ManualClock clock{std::chrono::system_clock::now()};
  base::ScopedClock installed{clock};
  std::string error;
  std::string area_key;

  Fixture() {
    core::config_reload();
    platform::install_toast_recorder([](const std::string&, const std::string&) {});
    if (auto universe = testing::install_fixture_universe(core::universe_db_path()); !universe) {
      error = universe.error();
      return;
    }
    testing::write_pilots(home, {testing::signed_in_pilot(2112000001, "Ava", {})});
    domain::Cfg cfg;
    cfg.enabled = true;
    cfg.center = "Jita";
    cfg.jumps = 2;
    cfg.alert_jumps = 0;
    (void)app::save_gank_cfg(cfg);
    auto area = app::gank_compute_area(cfg);
    // Later lines take the first region and the first system without checking, so an area lacking
    // regions has to stop the setup here.
    if (!area || area->regions.empty()) {
      error = "no area";
      return;
    }
    // Kept for the benchmark, which writes it into the State before each step.
    area_key = area->key;
    json page = json::array();
    double now = base::unix_now();
    // The killmails go straight into the static cache, under the same id and hash as the page
    // lists them. A sweep that finds them there has no reason to ask ESI.
    core::StaticCacheDb cache = core::open_static_cache();
    core::StaticCachePairs kept;
    // Each killmail is ten minutes old by the manual clock, well inside the three hours the page
    // covers.
    for (int64_t id = 1; id <= ENTRIES; ++id) {
      page.push_back({{"killmail_id", id}, {"zkb", {{"hash", hash_of(id)}, {"labels", {"ganked"}}, {"totalValue", 1e7}}}});
      json attackers = json::array();
      for (int a = 0; a < 10; ++a) attackers.push_back({{"character_id", 2112100000 + a}, {"corporation_id", 98000001}});
      kept.emplace_back(core::killmail_path(id, hash_of(id)),
                        json{{"killmail_id", id},
                             {"killmail_time", domain::iso_utc_from_secs(now - 600)},
                             {"solar_system_id", *area->systems.begin()},
                             {"attackers", attackers},
                             {"victim", {{"character_id", 2112000777}, {"ship_type_id", 648}}}});
    }
    (void)core::static_put_many(cache, kept);
    // The path must match the sweep's request exactly to be answered. 10800 seconds are 3 hours,
    // and only the first page of the area's first region is set up.
    fake.on("GET", fmt::format("/api/regionID/{}/highsec/pastSeconds/10800/page/1/", area->regions.front()),
            testing::json_answer(page.dump()));
  }
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_SweepPageOf200KeptKillmails(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    // Restoring the State and clearing the back-off stay outside the measured time, so the figure
    // covers the sweep step alone.
    state.PauseTiming();
    (void)app::update_gank_state([&](domain::State& stored) { stored.loaded = f.area_key; });
    app::zkb_backoff_forget();
    state.ResumeTiming();
    app::gank_sweep_step();
  }
  state.counters["entries"] = ENTRIES;
  size_t killmails = 0;
  // Sorts the fake's requests by path. A killmail missing from the cache would show up here as a
  // request under /killmails/, so a count of 0 confirms that the kept ones were used.
  for (const auto& request : f.fake.requests()) killmails += request.path.starts_with("/killmails/") ? 1 : 0;
  state.counters["killmail_requests"] = static_cast<double>(killmails);
  state.counters["region_requests"] = static_cast<double>(f.fake.requests().size() - killmails) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_SweepPageOf200KeptKillmails)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
