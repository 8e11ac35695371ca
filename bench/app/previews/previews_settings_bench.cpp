// Saving the previews page's settings form with 20 per-client hotkeys while the previews
// thread runs on the display: the answer waits for the thread's reload, which lets go of every
// key and takes the 22 again. Run it with tests/desktop/display/with_display.sh; elsewhere it
// skips.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "app/previews/previews_actions.hpp"
#include "app/previews/previews_ui.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int CLIENT_KEYS = 20;

void BM_SaveSettingsWith20ClientKeys(benchmark::State& state) {
  if (!std::getenv("BRELVIX_VIRTUAL_DISPLAY")) {
    state.SkipWithError("needs a display: run it through tests/desktop/display/with_display.sh");
    return;
  }
  testing::TempHome home;
  core::config_reload();
  auto windows = platform::open_preview_window_system();
  if (!windows) {
    state.SkipWithError("no display");
    return;
  }
  app::PreviewsShared shared;
  std::atomic<bool> stop{false};
  std::thread previews([&] {
    app::PreviewsUi ui(*windows, shared,
                       {.list_clients = [] { return std::vector<domain::ClientWindow>{}; },
                        .focus_client = [](platform::WindowId) { return false; },
                        .navigate = [](std::string_view) {}});
    shared.wake.replace(windows->waker());
    shared.ui_thread_id.store(1);
    ui.run([&] { return !stop.load(); });
  });
  while (!app::previews_running(shared)) std::this_thread::yield();

  base::QueryPairs form = {{"enabled", "on"}, {"next_key", "Ctrl+Alt+F5"}, {"prev_key", "Ctrl+Alt+F6"}};
  for (int i = 0; i < CLIENT_KEYS; ++i) {
    form.push_back({fmt::format("key:Pilot {}", i), fmt::format("Ctrl+Shift+{}", static_cast<char>('a' + i))});
  }
  app::PreviewsAnswer answer;
  for (auto _ : state) answer = app::handle_preview_settings_form(form, shared);
  if (answer.message != "Saved.") state.SkipWithError(answer.message.c_str());
  state.counters["reloads"] = static_cast<double>(shared.reload_count.load());

  stop.store(true);
  shared.wake.copy()();
  previews.join();
}
BENCHMARK(BM_SaveSettingsWith20ClientKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
