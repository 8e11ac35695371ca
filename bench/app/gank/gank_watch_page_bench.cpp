// The live alert box as the page's script asks for it every 10 seconds: 2,000 ganks and 5,000
// fights over 20 live-alert systems of the full-size synthetic universe, every cache warm.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/gank/gank_alert_box.hpp"
#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/kill_store.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/format.hpp"
#include "core/config.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sde/universe_save.hpp"
#include "domain/gank/records_json.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr size_t GANKS = 2000;
constexpr size_t FIGHTS = 5000;
constexpr size_t ALERT_SYSTEMS = 20;

// Builds the universe the long way: a synthetic archive is written, opened, read and saved as the
// database, and only then are the pilot and the kills added. Each stage needs the one before, so
// the first failure is kept in error and ends the setup.
struct Fixture {
  testing::TempHome home;
  testing::FakeService fake;
  testing::ScopedEnv contact{"EVE_CONTACT", "bench@example.com"};
  testing::ScopedEnv esi{"BRELVIX_ESI_URL", fake.base_url().c_str()};
  std::string error;
  size_t alert_systems = 0;

  Fixture() {
    core::config_reload();
    testing::write_synthetic_sde_archive(home.root() / "sde.zip", home.root() / "sde");
    auto archive = core::SdeArchive::open(home.root() / "sde.zip");
    if (!archive) {
      error = archive.error();
      return;
    }
    auto data = core::read_sde_zip(*archive);
    if (!data) {
      error = data.error();
      return;
    }
    if (auto saved = core::save_universe_db(core::universe_db_path(), 3001, *data); !saved) {
      error = saved.error();
      return;
    }
    testing::write_pilots(home, {testing::signed_in_pilot(2112000001, "Ava", {})});
    // Gives requests for system kills a valid, empty answer.
    fake.on("GET", "/universe/system_kills", testing::json_answer("[]"));
    if (!fill()) error = "no high-sec center with 20 live-alert systems";
  }

  // A high-sec center whose live-alert area holds at least 20 systems.
  bool fill() {
    auto map = app::starmap_get();
    if (!map) return false;
    std::vector<int64_t> ids;
    for (const auto& [id, system] : map->systems) {
      // Leaves out wormhole systems and anything below 0.5 security.
      if (!system.wh_class && system.security >= 0.5) ids.push_back(id);
    }
    // With the ids sorted, the lowest one that fits is chosen whatever order the map lists its
    // systems in.
    std::ranges::sort(ids);
    for (int64_t id : ids) {
      domain::Cfg cfg;
      // The id was taken from this same map, so the lookup finds its system.
      cfg.center = map->system(id)->name;
      cfg.jumps = 10;
      cfg.alert_jumps = 10;
      cfg.alert_hours = 24;
      auto area = app::gank_compute_area(cfg);
      // A center whose area can't be computed or is too small is passed over, and the search goes
      // on with the next id.
      if (!area || area->alert.size() < ALERT_SYSTEMS) continue;
      // The page is rendered without arguments, so the chosen center has to reach it through the
      // saved settings.
      if (!app::save_gank_cfg(cfg)) return false;
      std::vector<int64_t> systems;
      for (const auto& [system, jumps] : area->alert) systems.push_back(system);
      // Cuts the list to exactly 20. The size check above guarantees at least that many, so the
      // resize never pads it with zero ids.
      systems.resize(ALERT_SYSTEMS);
      alert_systems = systems.size();
      store_kills(systems);
      return true;
    }
    return false;
  }

  // The systems list must not be empty, since its size is used as a divisor when drawing. Kills
  // and fights are spread evenly at random over it.
  void store_kills(const std::vector<int64_t>& systems) {
    std::mt19937_64 random(5);
    double now = base::unix_now();
    std::vector<domain::GankKill> ganks;
    for (size_t i = 0; i < GANKS; ++i) {
      // The age stays under 80,000 seconds, about 22.2 hours. That is inside the 24 alert hours
      // set in fill, with more than an hour and a half to spare for the benchmark to run.
      domain::GankKill kill{static_cast<int64_t>(100000 + i), domain::iso_utc_from_secs(now - static_cast<double>(random() % 80000)),
                            systems[random() % systems.size()], 1e7 * static_cast<double>(random() % 50), {}};
      for (int a = 0; a < 5; ++a) {
        // Corporation and alliance are drawn separately from the pilot, so one pilot may appear
        // under several. About half the attackers have alliance 0.
        kill.attackers.push_back({static_cast<int64_t>(2112100000 + random() % 400), static_cast<int64_t>(98000000 + random() % 40),
                                  random() % 2 ? static_cast<int64_t>(99000000 + random() % 10) : 0});
      }
      ganks.push_back(std::move(kill));
    }
    app::gank_insert_kills(ganks);
    (void)app::update_gank_state([&](domain::State& state) {
      for (size_t i = 0; i < FIGHTS; ++i) {
        // Fight ids start at 500000, clear of the kills' 100000 to 101999, and the pilots come
        // from a separate range of 300 ids.
        state.fights.push_back({static_cast<int64_t>(500000 + i), domain::iso_utc_from_secs(now - static_cast<double>(random() % 80000)),
                                systems[random() % systems.size()],
                                {static_cast<int64_t>(2112200000 + random() % 300), static_cast<int64_t>(2112200000 + random() % 300)}});
      }
      // Dates the feed's last sign of life 30 seconds back.
      state.feed_at = domain::iso_utc_from_secs(now - 30);
    });
  }
};

// Writing and reading the synthetic archive is slow, so it happens once however often the
// framework calls the benchmark.
Fixture& fixture() {
  static Fixture made;
  return made;
}

void BM_GankWatchBoxWarm(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  std::string html = app::render_gank_watch_page();  // fills the name and count caches
  for (auto _ : state) {
    html = app::render_gank_watch_page();
    benchmark::DoNotOptimize(html);
  }
  // Measured on the last page rendered, in units of 1,024 bytes.
  state.counters["html_kib"] = static_cast<double>(html.size()) / 1024;
  state.counters["alert_systems"] = static_cast<double>(f.alert_systems);
}
BENCHMARK(BM_GankWatchBoxWarm)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
