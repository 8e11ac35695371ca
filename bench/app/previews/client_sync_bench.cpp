// A full sync of the previews over a desktop of 300 top-level windows of which 10 are game
// clients: listing them (titles, processes, the executable check) and matching the previews.
// After the first sync no process is asked what it runs again.
#include <benchmark/benchmark.h>

#include "app/previews/client_windows.hpp"
#include "app/previews/previews_ui.hpp"
#include "app/previews/fake_desktop.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int WINDOWS = 300;
constexpr int CLIENTS = 10;

void BM_SyncOver300Windows(benchmark::State& state) {
  testing::TempHome home;
  core::config_reload();
  base::ManualClock clock;
  base::ScopedClock installed(clock);
  app::testing::FakeDesktop desktop;
  for (int i = 0; i < WINDOWS; ++i) {
    bool client = i % (WINDOWS / CLIENTS) == 0;
    auto pid = static_cast<uint32_t>(1000 + i);
    desktop.add(static_cast<platform::WindowId>(i + 1), client ? "EVE - Pilot " + std::to_string(i) : "Window " + std::to_string(i), pid);
  }
  int64_t image_queries = 0;
  app::ProcessLookup lookup{[](uint32_t) { return std::optional<uint64_t>(1); },
                            [&](uint32_t pid) {
                              ++image_queries;
                              return std::optional<std::string>((pid - 1000) % (WINDOWS / CLIENTS) == 0 ? "exefile.exe" : "other");
                            }};
  app::ClientExeCache cache;
  app::PreviewsShared shared;
  app::PreviewsUi ui(desktop, shared,
                     {.list_clients = [&] { return app::list_client_windows(desktop, lookup, cache); },
                      .focus_client = [](platform::WindowId) { return true; },
                      .navigate = [](std::string_view) {}});
  ui.timer_tick();  // warm-up: the first sync makes the previews and asks each process once
  image_queries = 0;
  for (auto _ : state) {
    clock.advance(std::chrono::seconds(2));
    ui.timer_tick();
  }
  state.counters["previews"] = static_cast<double>(ui.state().previews.size());
  state.counters["process_queries_after_warm_up"] = static_cast<double>(image_queries);
}
BENCHMARK(BM_SyncOver300Windows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
