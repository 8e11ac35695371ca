// What one cached answer costs to store: the scans' workers each store their answers as they
// come, one operation (and one connection) at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "core/esi/static_cache.hpp"
#include "support/temp_home.hpp"

namespace {

void BM_StoreOneAnswer(benchmark::State& state) {
  brelvix::testing::TempHome home;
  auto cache = brelvix::core::StaticCacheDb::open(home.root() / "static_cache.db");
  int64_t n = 0;
  for (auto _ : state) {
    ++n;
    auto stored = brelvix::core::static_put_many(cache, {{"history:" + std::to_string(n), nlohmann::json::array({n})}});
    if (!stored) state.SkipWithError(stored.error().c_str());
  }
}
BENCHMARK(BM_StoreOneAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
