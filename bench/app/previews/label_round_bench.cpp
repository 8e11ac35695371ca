// One round of the labels thread for 20 previewed pilots on the fixture universe: the order
// positions and, for each pilot, its system, security and ship from the live presence.
#include <benchmark/benchmark.h>

#include "app/live/live_state.hpp"
#include "app/previews/previews_threads.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int PILOTS = 20;

void BM_LabelRoundOf20Previews(benchmark::State& state) {
  testing::TempHome home;
  core::config_reload();
  if (auto installed = testing::install_fixture_universe(core::universe_db_path()); !installed) {
    state.SkipWithError(installed.error().c_str());
    return;
  }
  std::vector<core::Character> pilots;
  app::PreviewsShared shared;
  std::vector<std::string> names;
  std::unordered_map<int64_t, app::PilotPresence> presence;
  for (int i = 0; i < PILOTS; ++i) {
    int64_t id = 90000001 + i;
    names.push_back("Pilot " + std::to_string(i));
    pilots.push_back(testing::signed_in_pilot(id, names.back(), {}));
    // Half of them online in Jita in a Rifter, the others known only from their snapshot.
    if (i % 2 == 0) presence[id] = {"", "", app::PilotLocation{100, testing::fixture::JITA, testing::fixture::RIFTER, false}, true};
  }
  testing::write_pilots(home, pilots);
  app::LiveStateHolder& live = app::process_live_state();
  live.ensure(core::app_db_path());
  live.lock().state->presence = presence;
  shared.client_names.replace(names);
  app::CachedQueueLookup snapshots = [](int64_t) {
    return std::optional<app::CachedQueueState>(app::CachedQueueState{"Amarr", "Tayra", "queue empty"});
  };
  app::preview_labels_round(shared, snapshots);  // the star map is built once, outside the timing
  for (auto _ : state) app::preview_labels_round(shared, snapshots);
  auto labels = shared.labels.copy().value_or(app::PreviewLabels{});
  int located = 0;
  for (const auto& [name, label] : labels) located += label.security.has_value();
  state.counters["labels"] = static_cast<double>(labels.size());
  state.counters["with_security"] = located;
}
BENCHMARK(BM_LabelRoundOf20Previews)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
