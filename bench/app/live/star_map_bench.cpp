// The star map on the full-size synthetic universe (the static-data import's benchmark
// archive, imported once into a universe database): build time and memory, the cost of a
// call between checks, and 1,000 stargate walks.
#include <cstdint>
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "app/live/star_map_build.hpp"
#include "app/live/star_map_holder.hpp"
#include "domain/chain/gate_walks.hpp"
#include "heap_meter.hpp"
#include "support/synthetic_universe.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

struct Fixture {
  std::filesystem::path dir = testing::make_temp_dir("brelvix-starmap-bench-");
  std::filesystem::path universe = dir / "universe.db";
  testing::SyntheticSdeCounts counts;
  std::string error;

  Fixture() {
    auto installed = testing::install_synthetic_universe(universe);
    if (installed) counts = *installed;
    else error = installed.error();
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

std::shared_ptr<const domain::StarMap> built_map() {
  static auto map = [] {
    auto built = app::build_star_map(fixture().universe);
    return built ? std::make_shared<const domain::StarMap>(std::move(*built)) : nullptr;
  }();
  return map;
}

size_t gate_pairs(const domain::StarMap& map) {
  size_t ends = 0;
  for (const auto& [id, next] : map.gates) ends += next.size();
  return ends / 2;
}

// The same random systems on every run.
std::vector<int64_t> sorted_ids(const domain::StarMap& map) {
  std::vector<int64_t> ids;
  for (const auto& [id, system] : map.systems) ids.push_back(id);
  std::ranges::sort(ids);
  return ids;
}

void BM_StarMapBuild(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  bench::PeakHeap peak;
  size_t systems = 0, gates = 0, wh_types = 0;
  for (auto _ : state) {
    auto map = app::build_star_map(f.universe);
    if (!map) {
      state.SkipWithError("no star map");
      return;
    }
    systems = map->systems.size();
    gates = gate_pairs(*map);
    wh_types = map->wh_types.size();
    benchmark::DoNotOptimize(map);
  }
  peak.report(state);
  state.counters["systems"] = static_cast<double>(systems);
  state.counters["gates"] = static_cast<double>(gates);
  state.counters["wh_types"] = static_cast<double>(wh_types);
}
BENCHMARK(BM_StarMapBuild)->Unit(benchmark::kMillisecond);

// The heap a held map keeps: measured as the allocations of one copy of it.
void BM_StarMapHeld(benchmark::State& state) {
  auto map = built_map();
  if (!map) {
    state.SkipWithError("no star map");
    return;
  }
  int64_t held = 0;
  for (auto _ : state) {
    bench::PeakHeap peak;
    domain::StarMap copy = *map;
    held = peak.bytes_beyond_start();
    benchmark::DoNotOptimize(copy);
  }
  state.counters["held_MiB"] = static_cast<double>(held) / (1024.0 * 1024.0);
}
BENCHMARK(BM_StarMapHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

// A call between checks: a read lock, a clock read and a mutex round.
void BM_StarMapGetBetweenChecks(benchmark::State& state) {
  if (!fixture().error.empty()) {
    state.SkipWithError(fixture().error.c_str());
    return;
  }
  app::StarMapHolder holder([] { return fixture().universe; });
  if (!holder.get()) {
    state.SkipWithError("no star map");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(holder.get());
}
BENCHMARK(BM_StarMapGetBetweenChecks);

// 1,000 fewest-jump walks between random systems, with the hub routes' 200-jump limit.
void BM_GateDistance1000(benchmark::State& state) {
  auto map = built_map();
  if (!map) {
    state.SkipWithError("no star map");
    return;
  }
  std::vector<int64_t> ids = sorted_ids(*map);
  std::mt19937_64 random(16);
  std::vector<std::pair<int64_t, int64_t>> pairs;
  for (int i = 0; i < 1000; ++i) pairs.emplace_back(ids[random() % ids.size()], ids[random() % ids.size()]);
  int64_t jumps = 0;
  for (auto _ : state) {
    jumps = 0;
    for (auto [from, to] : pairs) jumps += domain::gate_distance_within(*map, from, to, 200).jumps;
  }
  state.counters["mean_jumps"] = static_cast<double>(jumps) / 1000.0;
}
BENCHMARK(BM_GateDistance1000)->Unit(benchmark::kMillisecond);

// 1,000 area walks of 10 jumps around random systems, as the watched areas use them.
void BM_GateArea1000(benchmark::State& state) {
  auto map = built_map();
  if (!map) {
    state.SkipWithError("no star map");
    return;
  }
  std::vector<int64_t> ids = sorted_ids(*map);
  std::mt19937_64 random(16);
  size_t reached = 0;
  for (auto _ : state) {
    reached = 0;
    for (int i = 0; i < 1000; ++i) reached += domain::chain_gate_bfs(*map, ids[random() % ids.size()], 10).size();
  }
  state.counters["mean_reached"] = static_cast<double>(reached) / 1000.0;
}
BENCHMARK(BM_GateArea1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
