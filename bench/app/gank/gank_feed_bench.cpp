// The live feed's work per package: a run of 300 packages of about 10 KB (a killmail with 50
// attackers) from a loopback feed, the pauses at zero on a manual clock.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/gank/gank_feed.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/zkb_access.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "domain/gank/records_json.hpp"
#include "platform/toast.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "core/sde/universe_db.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;
namespace fx = testing::fixture;

constexpr int64_t PACKAGES = 300;
// Serves both as the first sequence number of the feed and as the first killmail id. The run
// covers 1000 to 1299.
constexpr int64_t FIRST = 1000;

// Builds one feed entry whose kill happened a minute before the given time. Apart from the id,
// packages made with the same time are identical, with the final blow on the first attacker.
std::string package(int64_t id, double now) {
  json attackers = json::array();
  for (int i = 0; i < 50; ++i) {
    attackers.push_back({{"character_id", 2112100000 + i}, {"corporation_id", 98000000 + i % 7},
                         {"alliance_id", 99000000 + i % 3}, {"security_status", -6.2}, {"ship_type_id", 587},
                         {"weapon_type_id", 2873}, {"damage_done", 1234}, {"final_blow", i == 0}});
  }
  json kill = {{"killmail_id", id},
               {"killmail_time", domain::iso_utc_from_secs(now - 60)},
               {"solar_system_id", fx::PERIMETER},
               {"attackers", attackers},
               {"victim", {{"character_id", 2112000777}, {"corporation_id", 98000002}, {"ship_type_id", 648}}},
               {"zkb", {{"labels", {"ganked", "loc:highsec"}}, {"totalValue", 2.5e8}, {"hash", "x"}}}};
  return kill.dump();
}

// Members are initialized in the order they are declared, and several depend on earlier ones: the
// feed address needs the running fake, and the environment entry needs the address. Reordering
// them would read members that don't exist yet.
struct Fixture {
  testing::TempHome home;
  testing::FakeService fake;
  testing::ScopedEnv contact{"EVE_CONTACT", "bench@example.com"};
  std::string feed = fake.base_url() + "/feed";
  testing::ScopedEnv feed_url{"BRELVIX_ZKB_FEED_URL", feed.c_str()};
  testing::ScopedEnv esi{"BRELVIX_ESI_URL", fake.base_url().c_str()};
  base::ManualClock clock{std::chrono::system_clock::now()};
  // Declared after the clock it installs, so it is destroyed first and the clock outlives its use.
  base::ScopedClock installed{clock};
  // A constructor has no return value, so a failed setup leaves its message here. The benchmark
  // must look at it before using the fixture.
  std::string error;
  size_t bytes = 0;

  Fixture() {
    // The environment entries are members and thus already set when the body runs, so the reload
    // can pick them up.
    core::config_reload();
    if (auto installed_universe = testing::install_fixture_universe(core::universe_db_path()); !installed_universe) {
      error = installed_universe.error();
      return;
    }
    testing::write_pilots(home, {testing::signed_in_pilot(2112000001, "Ava", {})});
    domain::Cfg cfg;
    cfg.center = "Jita";
    cfg.jumps = 2;
    cfg.alert_jumps = 1;
    // The toasts of each run are kept, not shown.
    platform::install_toast_recorder([](const std::string&, const std::string&) {});
    if (!app::save_gank_cfg(cfg)) error = "settings not saved";
    // Taken once, so all 300 packages carry the same kill time.
    double now = base::unix_now();
    for (int64_t n = FIRST; n < FIRST + PACKAGES; ++n) {
      std::string body = package(n, now);
      bytes = body.size();
      // Each package has a path of its own, from /feed/1000.json to /feed/1299.json.
      fake.on("GET", fmt::format("/feed/{}.json", n), testing::json_answer(body));
    }
  }
};

// Kept for the whole program, because the framework may call the benchmark repeatedly and the 300
// answers need registering only once.
Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_FeedRunOf300Packages(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the feed back to the first package before each run. The stored sequence number, the
    // progress held outside the State and the back-off are all cleared, since any of them left
    // over could keep the next step from reading the same 300 packages again.
    domain::State stored;
    stored.seq = FIRST;
    (void)core::pref_put(app::GANK_STATE_KEY, domain::serialize_gank_state(stored));
    app::gank_feed_forget_progress();
    app::zkb_backoff_forget();
    state.ResumeTiming();
    app::gank_feed_step();
  }
  state.counters["package_bytes"] = static_cast<double>(f.bytes);
  // A rate divides the count by the measured time, and inverting it gives time per package in
  // seconds. If 30 runs of 300 packages took 3 s, the value would be 3 / 9000, about 0.00033,
  // shown as some 333 microseconds.
  state.counters["per_package_us"] =
      benchmark::Counter(static_cast<double>(PACKAGES) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FeedRunOf300Packages)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
