// The whole static data import (read + save + swap) of a full-size synthetic archive: wall
// time, rows per second, and the process's peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include <benchmark/benchmark.h>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_save.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using Clock = std::chrono::steady_clock;

struct Fixture {
  std::filesystem::path dir = testing::make_temp_dir("brelvix-sde-bench-");
  std::filesystem::path archive = dir / "sde.zip";
  testing::SyntheticSdeCounts counts;
  Fixture() { counts = testing::write_synthetic_sde_archive(archive, dir / "scratch"); }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
  static Fixture made;
  return made;
}

double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t row_count(const core::SdeData& d) {
  const core::SdeItemTables& t = d.item_tables;
  return d.regions.size() + d.systems.size() + d.gates.size() + d.wh_types.size() + d.market_types.size() +
         d.agents.size() + d.planets.size() + t.type_info.size() + t.type_variants.size() + t.bp_activity.size() +
         t.bp_materials.size() + t.bp_skills.size() + t.inv_activity.size() + t.inv_materials.size() +
         t.inv_skills.size() + t.reprocess.size() + t.dogma_attrs.size() + t.dogma_effects.size() +
         t.type_attrs.size() + t.type_effects.size() + t.npc_stations.size() + t.pi_schematics.size() +
         t.pi_inputs.size() + t.pi_pins.size();
}

// Streaming "typeDogma.jsonl" alone, keeping nothing: the line reader and the record parser.
void BM_TypeDogmaStream(benchmark::State& state) {
  Fixture& f = fixture();
  auto archive = core::SdeArchive::open(f.archive);
  double rss_before = peak_rss_mib();
  for (auto _ : state) {
    auto kept = core::read_kept_dogma(archive.value(), {});
    if (!kept) state.SkipWithError(kept.error().c_str());
    benchmark::DoNotOptimize(kept);
  }
  state.SetBytesProcessed(static_cast<int64_t>(f.counts.dogma_bytes * state.iterations()));
  // Runs before the import, so the peak shows what streaming the largest file costs.
  state.counters["peak_rss_MiB_before"] = rss_before;
  state.counters["peak_rss_MiB"] = peak_rss_mib();
}
BENCHMARK(BM_TypeDogmaStream)->Unit(benchmark::kSecond)->Iterations(1);

void BM_SdeImport(benchmark::State& state) {
  Fixture& f = fixture();
  std::filesystem::path db = f.dir / "universe.db";
  double read_s = 0, save_s = 0;
  size_t rows = 0, type_attrs = 0, planets = 0;
  double rss_before = peak_rss_mib();
  for (auto _ : state) {
    auto start = Clock::now();
    auto archive = core::SdeArchive::open(f.archive);
    auto data = core::read_sde_zip(archive.value());
    if (!data) {
      state.SkipWithError(data.error().c_str());
      return;
    }
    read_s = seconds_since(start);
    auto saving = Clock::now();
    auto saved = core::save_universe_db(db, 3001, *data);
    if (!saved) {
      state.SkipWithError(saved.error().c_str());
      return;
    }
    save_s = seconds_since(saving);
    rows = row_count(*data);
    type_attrs = data->item_tables.type_attrs.size();
    planets = data->planets.size();
  }
  state.counters["read_s"] = read_s;
  state.counters["save_s"] = save_s;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] = static_cast<double>(rows) / (read_s + save_s);
  state.counters["type_attrs_rows"] = static_cast<double>(type_attrs);
  state.counters["planets_rows"] = static_cast<double>(planets);
  state.counters["unpacked_MiB"] = static_cast<double>(f.counts.unpacked_bytes) / 1048576.0;
  state.counters["typeDogma_MiB"] = static_cast<double>(f.counts.dogma_bytes) / 1048576.0;
  state.counters["archive_MiB"] = static_cast<double>(std::filesystem::file_size(f.archive)) / 1048576.0;
  state.counters["peak_rss_MiB_before"] = rss_before;
  state.counters["peak_rss_MiB"] = peak_rss_mib();
}
BENCHMARK(BM_SdeImport)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
