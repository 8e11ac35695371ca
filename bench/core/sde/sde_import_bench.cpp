// The whole static data import (read + save + swap) of a full-size synthetic archive against
// its floor, inflating the same archive's entries and nothing else, in one run: wall times,
// their ratio, rows per second and the process's peak resident memory. The imported tables
// must digest to the figure the import gave before its reading and writing were made faster.
#include <sys/resource.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sodium.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "core/sde/dogma_reading.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_save.hpp"
#include "support/sde_archive_builder.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;
using Clock = std::chrono::steady_clock;

// SHA-256 of every table's rows of the default synthetic archive, as table_digest makes it.
constexpr std::string_view EXPECTED_DIGEST = "348880ae10a56db7113f311c71e37279b4f5d5ba4fba4fd9f9d0802526a33ed1";

// Members are initialised in the order declared: `archive` is built from `dir`, and the
// constructor then writes the zip there and keeps its counts. `inflate_s` passes a result between
// benchmarks: BM_InflateEntries sets it, BM_SdeImport divides by it, and 0 means that the floor
// has not been measured.
struct Fixture {
  std::filesystem::path dir = testing::make_temp_dir("brelvix-sde-bench-");
  std::filesystem::path archive = dir / "sde.zip";
  testing::SyntheticSdeCounts counts;
  double inflate_s = 0;
  Fixture() { counts = testing::write_synthetic_sde_archive(archive, dir / "scratch"); }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

// Built on the first call and shared by the three benchmarks, so the archive is written once per
// process. Each benchmark calls this ahead of its loop, which keeps the writing out of the
// timings. The directory is removed when statics are destroyed at a normal exit.
Fixture& fixture() {
  static Fixture made;
  return made;
}

// Linux gives ru_maxrss in KiB, hence one division by 1024. It is the high-water mark of the whole
// process and does not fall, so a reading also covers whatever ran earlier, the building of the
// archive included.
double peak_rss_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The sum is written out by hand: a table added to SdeData counts in `rows` and `rows_per_s` once
// it is added here too. The digest does not depend on this, since it lists the tables from the
// database itself.
size_t row_count(const core::SdeData& d) {
  const core::SdeItemTables& t = d.item_tables;
  return d.regions.size() + d.systems.size() + d.gates.size() + d.wh_types.size() + d.market_types.size() +
         d.agents.size() + d.planets.size() + t.type_info.size() + t.type_variants.size() + t.bp_activity.size() +
         t.bp_materials.size() + t.bp_skills.size() + t.inv_activity.size() + t.inv_materials.size() +
         t.inv_skills.size() + t.reprocess.size() + t.dogma_attrs.size() + t.dogma_effects.size() +
         t.type_attrs.size() + t.type_effects.size() + t.npc_stations.size() + t.pi_schematics.size() +
         t.pi_inputs.size() + t.pi_pins.size();
}

// Every table by name, each row in the order of all its columns, each value with its storage
// class: the same rows give the same digest whatever order they were written in.
std::string table_digest(const std::filesystem::path& db_path) {
  SQLite::Database db(db_path.string(), SQLite::OPEN_READONLY);
  crypto_hash_sha256_state state;
  crypto_hash_sha256_init(&state);
  auto add = [&](const void* bytes, size_t size) {
    crypto_hash_sha256_update(&state, static_cast<const unsigned char*>(bytes), size);
  };
  std::vector<std::string> tables;
  SQLite::Statement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  while (list.executeStep()) tables.push_back(list.getColumn(0).getString());
  for (const std::string& table : tables) {
    // The extra byte is the string's terminating zero, which marks where the name ends and the row
    // bytes begin.
    add(table.data(), table.size() + 1);
    SQLite::Statement columns(db, "SELECT count(*) FROM pragma_table_info(?1)");
    columns.bind(1, table);
    columns.executeStep();
    int count = columns.getColumn(0).getInt();
    std::string order;
    // Builds a list of column positions, "1, 2, 3" for three columns, so the sort needs no column
    // names.
    for (int i = 1; i <= count; ++i) order += fmt::format("{}{}", i > 1 ? ", " : "", i);
    SQLite::Statement rows(db, fmt::format("SELECT * FROM \"{}\" ORDER BY {}", table, order));
    while (rows.executeStep()) {
      for (int i = 0; i < count; ++i) {
        SQLite::Column value = rows.getColumn(i);
        // SQLite's type codes run from 1 to 5, so the tag is one character, '1' to '5'. It keeps
        // the integer 1 apart from the text "1"; a null adds its tag and nothing more.
        char kind = static_cast<char>('0' + value.getType());
        add(&kind, 1);
        if (value.isInteger()) {
          // The eight bytes are hashed as they lie in memory, so the digest depends on the
          // machine's byte order.
          int64_t number = value.getInt64();
          add(&number, sizeof number);
        } else if (value.isFloat()) {
          double number = value.getDouble();
          add(&number, sizeof number);
        } else if (!value.isNull()) {
          // The length goes in ahead of the bytes, so neighbouring values cannot run together:
          // "ab", "c" and "a", "bc" hash differently.
          uint64_t size = static_cast<uint64_t>(value.getBytes());
          add(&size, sizeof size);
          add(value.getBlob(), size);
        }
      }
    }
  }
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state, hash);
  std::string hex;
  // Two digits per byte keep leading zeros, so the 32 bytes always make 64 characters, as in
  // EXPECTED_DIGEST.
  for (unsigned char byte : hash) hex += fmt::format("{:02x}", byte);
  return hex;
}

// The floor: every entry of the archive inflated through the reader's buffer size, kept nowhere.
void BM_InflateEntries(benchmark::State& state) {
  Fixture& f = fixture();
  uint64_t inflated = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    int code = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open(f.archive.c_str(), ZIP_RDONLY, &code),
                                                            &zip_discard);
    if (!archive) {
      state.SkipWithError("the archive does not open");
      return;
    }
    // Starts again in each iteration, so `unpacked_MiB` is the size of one pass over the archive.
    inflated = 0;
    char buffer[core::SDE_READ_BUFFER];
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive.get(), 0); ++i) {
      // Scoped to one turn of the loop, so each entry is closed before the next is opened, and the
      // last before the archive is discarded.
      std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
          zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0), &zip_fclose);
      zip_int64_t got = 0;
      while (entry && (got = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) inflated += static_cast<uint64_t>(got);
    }
    // Covers opening the archive and reading its entries, but not closing it, as `archive` is
    // still alive here.
    f.inflate_s = seconds_since(start);
  }
  state.counters["inflate_s"] = f.inflate_s;
  state.counters["unpacked_MiB"] = static_cast<double>(inflated) / 1048576.0;
}
// Benchmarks run in the order they are registered, so this one must stay above BM_SdeImport, which
// needs its time for the ratio.
BENCHMARK(BM_InflateEntries)->Unit(benchmark::kSecond)->Iterations(1);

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

// Times reading and saving apart, with the whole of the data held in memory between them. The
// digest check comes after the loop, so it adds nothing to either time. A failed read or save
// returns early, before the digest is taken.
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
    // Counted after both times are taken, so the counting stays out of `import_s`.
    rows = row_count(*data);
    type_attrs = data->item_tables.type_attrs.size();
    planets = data->planets.size();
  }
  // Read before table_digest, whose sorting and hashing could raise the peak and be charged to the
  // import.
  double rss_after = peak_rss_mib();
  std::string digest = table_digest(db);
  // Printed before the comparison, so a mismatch still shows the digest that was found.
  std::printf("sde_import_bench: table digest %s\n", digest.c_str());
  if (digest != EXPECTED_DIGEST) state.SkipWithError("the imported tables differ from the known import's");
  state.counters["read_s"] = read_s;
  state.counters["save_s"] = save_s;
  state.counters["import_s"] = read_s + save_s;
  // Without BM_InflateEntries, for instance when a filter leaves it out, the time is 0 and the
  // ratio is omitted rather than infinite. An import of 12 s over a floor of 4 s gives 3.
  if (f.inflate_s > 0) state.counters["import_per_inflate"] = (read_s + save_s) / f.inflate_s;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_per_s"] = static_cast<double>(rows) / (read_s + save_s);
  state.counters["type_attrs_rows"] = static_cast<double>(type_attrs);
  state.counters["planets_rows"] = static_cast<double>(planets);
  state.counters["unpacked_MiB"] = static_cast<double>(f.counts.unpacked_bytes) / 1048576.0;
  state.counters["typeDogma_MiB"] = static_cast<double>(f.counts.dogma_bytes) / 1048576.0;
  state.counters["archive_MiB"] = static_cast<double>(std::filesystem::file_size(f.archive)) / 1048576.0;
  state.counters["peak_rss_MiB_before"] = rss_before;
  state.counters["peak_rss_MiB"] = rss_after;
}
BENCHMARK(BM_SdeImport)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
