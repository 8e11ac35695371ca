// One page load of the fleet overview with twenty pilots in the store: the request through
// the guard, the screen body on the worker pool, and the shell around it.
#include <benchmark/benchmark.h>

#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

std::vector<PilotSummary> twenty_pilots() {
  std::vector<PilotSummary> pilots;
  for (int i = 0; i < 20; ++i) {
    pilots.push_back({2112000000 + i, "Pilot " + std::to_string(i), "Account " + std::to_string(i / 3),
                      i % 4 == 0 ? "trader" : "", i == 0});
  }
  return pilots;
}

void load_pages(benchmark::State& state, const ShellSources& shell) {
  setenv("BRELVIX_PORT", "8770", 1);
  WorkerPool pool(4);
  Router router = build_router({.pool = pool, .shell = shell});
  std::string cookie = "brelvix_token=" + session_token();
  for (auto _ : state) {
    HttpRequest request = HttpRequest::from_target("GET", "/");
    request.headers.emplace_back("host", "127.0.0.1:8770");
    request.headers.emplace_back("cookie", cookie);
    HttpResponse response = router.handle(std::move(request));
    benchmark::DoNotOptimize(response.body.data());
    if (response.status != 200) state.SkipWithError("the page did not render");
  }
}

// The shell's own work, with the pilots handed in.
void PageLoadWithTwentyPilots(benchmark::State& state) {
  auto pilots = twenty_pilots();
  ShellSources shell;
  shell.pilots = [&pilots]() -> PilotList { return pilots; };
  load_pages(state, shell);
}
BENCHMARK(PageLoadWithTwentyPilots)->Unit(benchmark::kMicrosecond);

// The same with the pilots read from a real character file, as the server does.
void PageLoadWithTwentyStoredPilots(benchmark::State& state) {
  testing::TempHome home;
  core::config_reload();
  auto store = core::load_character_store();
  if (!store) return state.SkipWithError("no store");
  for (const PilotSummary& p : twenty_pilots()) {
    core::Character c;
    c.character_id = p.character_id;
    c.name = p.name;
    c.account = p.account;
    c.role = p.role;
    c.main = p.main;
    c.refresh_token = "refresh";
    c.owner_hash = "hash";
    store->upsert(std::move(c));
  }
  if (!store->save()) return state.SkipWithError("store not saved");
  load_pages(state, ShellSources{});
}
BENCHMARK(PageLoadWithTwentyStoredPilots)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brelvix::app

BENCHMARK_MAIN();
