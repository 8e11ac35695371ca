// Costs one run of every manufacturing blueprint of a universe database, as the industry scan
// does once per scan. BRELVIX_BENCH_UNIVERSE_DB names a real imported database (opened read
// only); without it the benchmark builds a synthetic one of full size: 5000 manufacturing
// blueprints with 2 to 12 materials each out of 600 material types.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "app/industry/blueprint_tables_db.hpp"
#include "domain/industry/cost_model.hpp"
#include "support/temp_home.hpp"

namespace {

// Measures the time and the heap allocations of costing one run of each blueprint. The global
// operator new is replaced for the whole program to bump this counter, and the benchmark compares
// its value before and after the loop. Blueprints come from a database named in the environment or
// from a generated one, and both are read through the same loader. Prices and volumes are then
// made up from the type ids, so the timed loop does nothing but call the cost function.
std::atomic<int64_t> g_allocations{0};

}  // namespace

// Out of line, so the compiler does not pair an inlined new with a free it cannot match.
[[gnu::noinline]] void* operator new(size_t size) {
  // Relaxed order is enough because the counter guards no other data; only the total matters. The
  // default operator new[] calls this function, so array allocations are counted too.
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both forms of delete must give it
// back with free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace brelvix::domain;
using brelvix::app::load_blueprint_tables;

constexpr int kBlueprints = 5000;
constexpr int kMaterialTypes = 600;

void write_synthetic_universe(const std::filesystem::path& path) {
  SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(R"(CREATE TABLE bp_activity (bp_id INTEGER NOT NULL, activity TEXT NOT NULL, time INTEGER NOT NULL,
      product_id INTEGER, product_qty INTEGER, PRIMARY KEY (bp_id, activity));
    CREATE TABLE bp_materials (bp_id INTEGER NOT NULL, material_id INTEGER NOT NULL, qty INTEGER NOT NULL);
    CREATE TABLE bp_skills (bp_id INTEGER NOT NULL, skill_id INTEGER NOT NULL, level INTEGER NOT NULL);)");
  // The fixed seed gives the same universe on every run. The draws share one sequence, so adding
  // or reordering a draw changes all the values after it.
  std::mt19937_64 random(12);
  // One transaction spans all the inserts; without it SQLite would commit each row on its own and
  // the setup would be far slower.
  SQLite::Transaction transaction(db);
  SQLite::Statement activity(db, "INSERT INTO bp_activity VALUES (?1, 'manufacturing', ?2, ?3, ?4)");
  SQLite::Statement material(db, "INSERT INTO bp_materials VALUES (?1, ?2, ?3)");
  SQLite::Statement skill(db, "INSERT INTO bp_skills VALUES (?1, 3380, ?2)");
  for (int i = 0; i < kBlueprints; ++i) {
    int64_t bp_id = 100000 + i;
    activity.bind(1, bp_id);
    activity.bind(2, static_cast<int64_t>(600 + random() % 200000));
    // Product ids run from 200000 to 204999, apart from the blueprint ids (from 100000) and the
    // material ids (1 to 600), so no synthetic product is also a material.
    activity.bind(3, static_cast<int64_t>(200000 + i));
    activity.bind(4, static_cast<int64_t>(random() % 4 == 0 ? 100 : 1));
    activity.exec();
    // SQLite refuses to bind values to a statement that has run and not been reset.
    activity.reset();
    // random() % 11 gives 0 to 10, hence 2 to 12 materials.
    int materials = 2 + static_cast<int>(random() % 11);
    for (int m = 0; m < materials; ++m) {
      material.bind(1, bp_id);
      // The same material can be drawn twice for one blueprint; bp_materials has no primary key,
      // so both rows are kept.
      material.bind(2, static_cast<int64_t>(1 + random() % kMaterialTypes));
      material.bind(3, static_cast<int64_t>(1 + random() % 50000));
      material.exec();
      material.reset();
    }
    skill.bind(1, bp_id);
    skill.bind(2, static_cast<int64_t>(1 + random() % 5));
    skill.exec();
    skill.reset();
  }
  // Without the commit, the transaction's destructor would roll all the rows back.
  transaction.commit();
}

BlueprintMap read_blueprints(const std::filesystem::path& path) {
  SQLite::Database db(path.string(), SQLite::OPEN_READONLY);
  auto blueprints = load_blueprint_tables(db);
  if (!blueprints) throw std::runtime_error(blueprints.error());
  // The map is moved out of the local result, since returning the dereferenced value alone would
  // copy it.
  return std::move(*blueprints);
}

BlueprintMap load_universe() {
  if (const char* real = std::getenv("BRELVIX_BENCH_UNIVERSE_DB")) return read_blueprints(real);
  auto folder = brelvix::testing::make_temp_dir("cost-bench");
  write_synthetic_universe(folder / "universe.db");
  // The blueprints are fully in memory and the connection is closed when this returns, so the
  // folder can be deleted next.
  BlueprintMap blueprints = read_blueprints(folder / "universe.db");
  std::filesystem::remove_all(folder);
  return blueprints;
}

void BM_CostOneRunOfEveryBlueprint(benchmark::State& state) {
  const BlueprintMap blueprints = load_universe();
  std::vector<const ManufacturingBlueprint*> all;
  PriceMap prices, adjusted;
  VolumeMap volumes;
  for (const auto& [id, blueprint] : blueprints) {
    // Pointers into the map stay valid because the map is const and outlives the loop. The vector
    // spares the timed loop from walking the map.
    all.push_back(&blueprint);
    volumes[blueprint.product_id] = 5;
    for (const MaterialQty& m : blueprint.materials) {
      // Every tenth material is unpriced, as materials sold at neither hub are.
      if (m.material_id % 10 != 0) prices[m.material_id] = 1.0 + static_cast<double>(m.material_id % 97);
      adjusted[m.material_id] = 1.0 + static_cast<double>(m.material_id % 89);
      volumes[m.material_id] = 0.01;
    }
  }
  // The arguments are positional and many are plain numbers, so a changed order in CostContext
  // could shift them without a compile error.
  CostContext context{prices, adjusted, volumes, 0.05, 0.0025, 0.04875, 1100000, 18000, 1.5e9, 10, 4,
                      {0.944856, 0.496, 0.96}};
  int64_t calls = 0;
  // Taken after the maps and the vector are filled, so their allocations are not counted.
  int64_t allocations_before = g_allocations.load();
  for (auto _ : state) {
    for (const ManufacturingBlueprint* blueprint : all) {
      CostBreakdown cost = cost_one_run(*blueprint, 10, 1e6, context);
      benchmark::DoNotOptimize(cost);
    }
    calls += static_cast<int64_t>(all.size());
  }
  double allocations = static_cast<double>(g_allocations.load() - allocations_before);
  state.counters["blueprints"] = static_cast<double>(all.size());
  // The inverted rate is in seconds per call: 5,000 calls in 1 ms give 2e-7, which the console
  // prints with a suffix as 200n.
  state.counters["ns_per_call"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Divided by calls and not by iterations: 15,000 allocations over 5,000 calls show as 3.
  state.counters["allocs_per_call"] = allocations / static_cast<double>(calls);
  state.SetItemsProcessed(calls);
}
BENCHMARK(BM_CostOneRunOfEveryBlueprint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
