// One tracker tick of 30 pilots against a fake ESI that answers at once, each pilot jumping
// through a wormhole on every tick: the tick's time, and how long a reader of the live state
// waited for its lock meanwhile (a prober thread takes the lock over and over): the longest
// wait and the 99th percentile. The app database sits on disk (its flushes dominate and vary
// with the machine's load) or in a memory-backed folder.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/live/tracker.hpp"
#include "base/clock.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using testing::FakeResponse;

constexpr int PILOTS = 30;
constexpr int TICKS = 200;
constexpr int64_t HIGH = 30000142;
constexpr int64_t C3 = 31002238;

std::shared_ptr<const domain::StarMap> bench_map() {
  auto map = std::make_shared<domain::StarMap>();
  map->systems[HIGH] = {HIGH, "Jita", 0, 0, "", 0.95, std::nullopt};
  map->systems[C3] = {C3, "J105443", 0, 0, "", -1, 3};
  return map;
}

void BM_TrackerTick(benchmark::State& state) {
  testing::LoopbackHome home;
  testing::FakeService& esi = home.fake;
  base::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1'781'000'000))};
  base::ScopedClock installed(clock);

  std::vector<FakeResponse> places;
  for (int tick = 0; tick < TICKS + 2; ++tick) {
    places.push_back({200, {}, fmt::format("{{\"solar_system_id\":{}}}", tick % 2 ? C3 : HIGH)});
  }
  std::vector<core::Character> pilots;
  for (int i = 0; i < PILOTS; ++i) {
    pilots.push_back(testing::signed_in_pilot(90000000 + i, fmt::format("Pilot {}", i),
                                              {"esi-location.read_location.v1", "esi-location.read_online.v1"}));
    std::string base = fmt::format("/characters/{}", pilots.back().character_id);
    esi.on("GET", base + "/online", FakeResponse{200, {}, "{\"online\":true}"});
    esi.on("GET", base + "/location", places);
    esi.on("GET", base + "/ship", FakeResponse{200, {}, "{\"ship_type_id\":587}"});
  }
  testing::save_pilots(pilots);

  std::filesystem::path db = core::app_db_path();
  std::filesystem::path memory_dir;
  if (state.range(0) == 1) {
    memory_dir = testing::make_temp_dir("/dev/shm/brelvix-tick-bench-");
    db = memory_dir / "brelvix.db";
  }
  app::LiveStateHolder live;
  std::shared_ptr<const domain::StarMap> map = bench_map();
  app::ChainSources sources{db, [map] { return map; }, &live};
  app::run_tracker_tick(sources);  // every pilot located, no jump yet

  std::atomic<bool> probing = true;
  std::vector<double> waits_ms;
  std::thread prober([&] {
    while (probing) {
      auto asked = std::chrono::steady_clock::now();
      { auto held = live.lock(); }
      waits_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count());
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  });
  for (auto _ : state) {
    clock.advance(std::chrono::seconds(5));
    app::run_tracker_tick(sources);
  }
  probing = false;
  prober.join();
  std::ranges::sort(waits_ms);
  state.counters["longest_lock_wait_ms"] = waits_ms.empty() ? 0 : waits_ms.back();
  state.counters["p99_lock_wait_ms"] = waits_ms.empty() ? 0 : waits_ms[waits_ms.size() * 99 / 100];
  state.counters["links"] = static_cast<double>(live.lock().state->links.size());
  if (!memory_dir.empty()) std::filesystem::remove_all(memory_dir);
}
BENCHMARK(BM_TrackerTick)->ArgName("in_memory")->Arg(0)->Arg(1)->Iterations(TICKS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
