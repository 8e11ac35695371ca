// The previews thread's own processor time while 10 game clients of 1920 by 1080 redraw 60
// times a second: the damage notices, the scaled copies into the strip and its repaints. The X
// server's share is not counted. It opens ten full-screen windows, so it runs only on the
// virtual display of tests/desktop/display/with_display.sh.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include <pthread.h>
#include <time.h>

#include "app/previews/client_windows.hpp"
#include "app/previews/previews_ui.hpp"
#include "core/config.hpp"
#include "desktop/display/fixture_client.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int CLIENTS = 10;
constexpr auto MEASURED = std::chrono::seconds(5);

double thread_cpu_seconds(pthread_t thread) {
  clockid_t clock_id;
  timespec spent{};
  if (pthread_getcpuclockid(thread, &clock_id) != 0 || clock_gettime(clock_id, &spent) != 0) return 0;
  return static_cast<double>(spent.tv_sec) + spent.tv_nsec / 1e9;
}

void BM_TenClientsRedrawing60TimesASecond(benchmark::State& state) {
  if (!std::getenv("BRELVIX_VIRTUAL_DISPLAY")) {
    state.SkipWithError("needs a display: run it through tests/desktop/display/with_display.sh");
    return;
  }
  testing::TempHome home;
  core::config_reload();
  std::vector<std::unique_ptr<testing::FixtureClient>> clients;
  for (int i = 0; i < CLIENTS; ++i) {
    clients.push_back(std::make_unique<testing::FixtureClient>(testing::FixtureClientOptions{
        .title = "EVE - Pilot " + std::to_string(i), .colour = "#3060a0", .size = "1920x1080"}));
    clients.back()->send("animate 60");
  }
  std::atomic<bool> running{true};
  std::atomic<size_t> previews{0};
  std::thread thread([&] {
    auto windows = platform::open_preview_window_system();
    if (!windows) return;
    app::PreviewsShared shared;
    platform::PreviewWindowSystem& desktop = *windows;
    app::PreviewsUi ui(desktop, shared,
                       {.list_clients = [&] { return app::list_client_windows(desktop, app::system_process_lookup(),
                                                                               app::client_exe_cache()); },
                        .focus_client = [](platform::WindowId) { return true; },
                        .navigate = [](std::string_view) {}});
    ui.run([&] {
      previews = ui.state().previews.size();
      return running.load();
    });
  });
  // The previews settle first: every client found and its picture on the way.
  for (int i = 0; i < 100 && previews.load() < CLIENTS; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (auto _ : state) {
    double before = thread_cpu_seconds(thread.native_handle());
    std::this_thread::sleep_for(MEASURED);
    double spent = thread_cpu_seconds(thread.native_handle()) - before;
    state.counters["cpu_seconds_per_second"] = spent / std::chrono::duration<double>(MEASURED).count();
  }
  state.counters["previews"] = static_cast<double>(previews.load());
  running = false;
  thread.join();
}
BENCHMARK(BM_TenClientsRedrawing60TimesASecond)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
