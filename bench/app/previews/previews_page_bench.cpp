// The previews page for 20 running clients of signed-in pilots on the fixture universe: the
// settings, the store, the pilot order, each pilot's label from the live presence, and the
// page's markup.
#include <benchmark/benchmark.h>

#include "app/live/live_state.hpp"
#include "app/previews/previews_page.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int CLIENTS = 20;

void BM_PreviewsPageOf20Clients(benchmark::State& state) {
  // The temporary home comes before the reload and every path lookup, so that the universe, the
  // pilots and the app database are all the bench's own.
  testing::TempHome home;
  core::config_reload();
  if (auto installed = testing::install_fixture_universe(core::universe_db_path()); !installed) {
    state.SkipWithError(installed.error().c_str());
    return;
  }
  std::vector<core::Character> pilots;
  std::vector<domain::ClientWindow> clients;
  std::unordered_map<int64_t, app::PilotPresence> presence;
  for (int i = 0; i < CLIENTS; ++i) {
    int64_t id = 90000001 + i;
    std::string name = "Pilot " + std::to_string(i);
    pilots.push_back(testing::signed_in_pilot(id, name, {}));
    // The handles run from 1000 and the next numbers from 5000, so no two clients share either;
    // the last field is true for clients 0, 5, 10 and 15.
    clients.push_back({name, static_cast<domain::WindowHandle>(1000 + i), static_cast<uint32_t>(5000 + i), i % 5 == 0});
    presence[id] = {"", "", app::PilotLocation{100, testing::fixture::JITA, testing::fixture::RIFTER, false}, true};
  }
  testing::write_pilots(home, pilots);
  // The live state belongs to the process, so the page finds this presence without being handed
  // it. `ensure` runs before the next line reaches through `state`.
  app::LiveStateHolder& live = app::process_live_state();
  live.ensure(core::app_db_path());
  live.lock().state->presence = presence;
  std::vector<domain::DisplayMonitor> monitors = {{1, 1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
  // One untimed page gives the size for the counter and takes whatever a first call costs out of
  // the timing.
  size_t bytes = app::previews_page_html(app::gather_previews_page("Pilot 3", clients, monitors)).size();
  for (auto _ : state) {
    // Gathering and markup are timed together, and the sink keeps the unused string from being
    // optimised away.
    benchmark::DoNotOptimize(app::previews_page_html(app::gather_previews_page("Pilot 3", clients, monitors)));
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PreviewsPageOf20Clients)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
