// What one unit of work on the app database costs: an action or a tracked jump opens its own
// connection, changes a row and closes it again, usually as the only connection of the process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "support/temp_home.hpp"

namespace {

void BM_OpenChangeClose(benchmark::State& state) {
  brelvix::testing::TempHome home;
  std::filesystem::path db = home.root() / "brelvix.db";
  (void)brelvix::core::open_app_db(db);
  int64_t n = 0;
  for (auto _ : state) {
    auto stored = brelvix::core::settings_put_json(db, "bench", nlohmann::json{{"n", ++n}});
    if (!stored) state.SkipWithError(stored.error().c_str());
  }
}
BENCHMARK(BM_OpenChangeClose)->Unit(benchmark::kMillisecond);

// The same while another connection stays open, so no close is the last one.
void BM_OpenChangeCloseBesideAnOpenConnection(benchmark::State& state) {
  brelvix::testing::TempHome home;
  std::filesystem::path db = home.root() / "brelvix.db";
  auto kept = brelvix::core::open_app_db(db);
  int64_t n = 0;
  for (auto _ : state) {
    auto stored = brelvix::core::settings_put_json(db, "bench", nlohmann::json{{"n", ++n}});
    if (!stored) state.SkipWithError(stored.error().c_str());
  }
}
BENCHMARK(BM_OpenChangeCloseBesideAnOpenConnection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
