// High-security jump counts on a full-size synthetic map (8,000 systems with the static-data
// import's own generator, read and saved by the real import): the gate network's first load,
// and 1,000 `highsec_jumps_between` calls over pseudo-random high-security pairs.
#include <benchmark/benchmark.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "app/readmodel/gate_graph.hpp"
#include "app/readmodel/jump_walks.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/synthetic_universe.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

// Both benchmarks share this one map. It holds the temporary home as a member because they open
// the database under it long after the constructor has returned.
struct Map {
  testing::TempHome home;
  std::vector<int64_t> highsec;
  size_t systems = 0;
  size_t gates = 0;

  Map() {
    core::config_reload();
    testing::SyntheticSdeSize size{.types = 2000, .fitting_share_percent = 10, .dogma_attributes_per_type = 4,
                                   .systems = 8000, .planets_per_system = 1, .agents = 500, .blueprints = 200};
    auto counts = testing::install_synthetic_universe(core::universe_db_path(), size);
    // A constructor has no benchmark state to mark as skipped, so a failed import ends the
    // program.
    if (!counts) std::abort();
    systems = counts->systems;
    gates = counts->gates;
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READONLY);
    auto ids = app::collect_highsec_ids(db).value();
    highsec.assign(ids.begin(), ids.end());
    // Sorting fixes which system each index means, whatever order the ids were collected in, so
    // the seeded pairs below stay the same from run to run.
    std::ranges::sort(highsec);
  }
};

Map& map() {
  // Built on the first call, which both benchmarks make before their timed loops.
  static Map made;
  return made;
}

void BM_LoadGateGraph(benchmark::State& state) {
  Map& m = map();
  SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READONLY);
  // Each iteration reads the gates and the high-security ids again and filters the one by the
  // other; only opening the connection is left out.
  for (auto _ : state) {
    app::GateGraph graph = app::load_gate_graph(db);
    auto highsec = app::collect_highsec_ids(db);
    benchmark::DoNotOptimize(app::filter_graph_to_systems(graph, *highsec));
  }
  state.counters["systems"] = static_cast<double>(m.systems);
  state.counters["gates"] = static_cast<double>(m.gates);
  state.counters["highsec"] = static_cast<double>(m.highsec.size());
}
BENCHMARK(BM_LoadGateGraph)->Unit(benchmark::kMillisecond);

void BM_ThousandHighsecJumps(benchmark::State& state) {
  Map& m = map();
  app::highsec_jumps_between(m.highsec.front(), m.highsec.back());  // loads the shared network
  size_t routes = 0;
  for (auto _ : state) {
    // Seed and count start over in each iteration, so every one walks the same 1,000 pairs and the
    // counter reports a single pass.
    uint64_t seed = 12345;
    routes = 0;
    for (int i = 0; i < 1000; ++i) {
      // Unsigned overflow wraps modulo 2^64, which this generator relies on.
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      // The shifts drop the lowest bits, which repeat soonest in such a generator. Both ends come
      // from one step and may be the same system.
      int64_t from = m.highsec[(seed >> 33) % m.highsec.size()];
      int64_t to = m.highsec[(seed >> 13) % m.highsec.size()];
      routes += app::highsec_jumps_between(from, to).has_value();
    }
  }
  state.counters["routes_found"] = static_cast<double>(routes);
  // Calls per second, inverted to seconds per call: an iteration of 2 ms gives 0.000002, shown
  // with a micro prefix on the console.
  state.counters["per_call_us"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThousandHighsecJumps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
