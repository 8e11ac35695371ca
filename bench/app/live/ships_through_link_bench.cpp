// The ships counted through each live link, as the chain map does on every render: 20 links
// over 100,000 and 1,000,000 jumps rows, with and without the index on (from_id, to_id, ts).
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include "app/live/jump_store.hpp"
#include "core/app_db.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

// The links' ends and the jump rows are both built from this count, so each link has rows that
// match it.
constexpr int LINKS = 20;
constexpr int SYSTEMS = 3000;
constexpr double NOW = 1'781'000'000;

// Link i joins 30000000 + i to 31000000 + i, so link 3 joins 30000003 and 31000003. jumps_db
// repeats these formulas when it writes link jumps; change them in both places, or the rows no
// longer match the links.
std::vector<domain::WhLink> bench_links() {
  std::vector<domain::WhLink> links;
  for (int i = 0; i < LINKS; ++i) {
    domain::WhLink link;
    link.a = 30000000 + i;
    link.b = 31000000 + i;
    // Twelve hours before NOW. The rows spread evenly over 30 days, so about one in sixty is later
    // than this.
    link.first_seen = NOW - 43200;
    links.push_back(link);
  }
  return links;
}

// A month of jumps among many systems, one in fifty through one of the links.
std::filesystem::path jumps_db(int64_t rows, bool indexed) {
  static std::filesystem::path dir = testing::make_temp_dir("brelvix-jumps-bench-");
  std::filesystem::path path = dir / ("jumps-" + std::to_string(rows) + (indexed ? "-indexed" : "") + ".db");
  // The benchmark library may call the function more than once to settle the iteration count; a
  // file that exists is taken as filled and reused.
  if (std::filesystem::exists(path)) return path;
  auto db = core::open_app_db(path);
  // An empty path tells the caller that there is no database, and it skips the run.
  if (!db) return {};
  // The fixed seed, with draws that do not depend on `indexed`, gives both variants of a size the
  // same rows.
  std::mt19937_64 random(7);
  const char* kinds[] = {"gate", "gate", "gate", "wormhole", "unconfirmed", "skip"};
  // One transaction for the whole load spares a commit for every row.
  db->exec("BEGIN");
  SQLite::Statement insert(*db, "INSERT INTO jumps VALUES (?1,?2,?3,?4,?5,?6)");
  for (int64_t i = 0; i < rows; ++i) {
    int64_t from = 30000000 + static_cast<int64_t>(random() % SYSTEMS);
    int64_t to = 30000000 + static_cast<int64_t>(random() % SYSTEMS);
    if (random() % 50 == 0) {
      int link = static_cast<int>(random() % LINKS);
      from = 30000000 + link;
      to = 31000000 + link;
      if (random() % 2) std::swap(from, to);
    }
    insert.reset();
    // Times rise evenly from 30 days before NOW and stop one step short of it; at 100,000 rows a
    // step is 25.92 seconds.
    insert.bind(1, NOW - 2592000 + static_cast<double>(i) * 2592000 / static_cast<double>(rows));
    insert.bind(2, static_cast<int64_t>(90000000 + random() % 30));
    insert.bind(3, from);
    insert.bind(4, to);
    insert.bind(5, kinds[random() % 6]);
    insert.bind(6, static_cast<int64_t>(580 + random() % 40));
    insert.exec();
  }
  db->exec("COMMIT");
  if (!indexed) db->exec("DROP INDEX jumps_from_to_ts");
  return path;
}

void BM_ShipsThroughLinks(benchmark::State& state) {
  std::filesystem::path path = jumps_db(state.range(0), state.range(1) != 0);
  if (path.empty()) {
    state.SkipWithError("no database");
    return;
  }
  std::vector<domain::WhLink> links = bench_links();
  size_t ships = 0;
  for (auto _ : state) {
    // Reset on every pass, so the counter shows the total of one pass over the links rather than a
    // running sum.
    ships = 0;
    for (const domain::WhLink& link : links) ships += app::ships_through_link(path, link).size();
    benchmark::DoNotOptimize(ships);
  }
  state.counters["ships"] = static_cast<double>(ships);
}
BENCHMARK(BM_ShipsThroughLinks)
    ->ArgNames({"rows", "indexed"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
