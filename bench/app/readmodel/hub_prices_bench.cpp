// Hub sell prices for 15,000 types against a loopback Fuzzwork: the cold lookup (75 chunks,
// a few in flight at once) and the warm one that the cache answers alone.
#include <benchmark/benchmark.h>

#include <numeric>

#include "app/readmodel/hub_prices.hpp"
#include "core/config.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;

constexpr size_t TYPES = 15000;

struct Market : testing::LoopbackHome {
  testing::FakeFuzzwork fuzzwork{fake};
  std::vector<int64_t> ids = std::vector<int64_t>(TYPES);

  Market() {
    std::iota(ids.begin(), ids.end(), 1000);
    for (int64_t id : ids) fuzzwork.set_aggregate(id, testing::fuzzwork_aggregate(5.0 + id, 3, 4.0, 2));
  }
};

Market& market() {
  static Market made;
  return made;
}

void BM_ColdHubSellPrices(benchmark::State& state) {
  Market& m = market();
  for (auto _ : state) {
    state.PauseTiming();
    // Each round asks for types nobody asked before, so nothing is cached.
    for (int64_t& id : m.ids) id += static_cast<int64_t>(TYPES);
    for (int64_t id : m.ids) m.fuzzwork.set_aggregate(id, testing::fuzzwork_aggregate(5.0, 3, 4.0, 2));
    state.ResumeTiming();
    auto prices = app::hub_sell_prices(m.ids);
    if (prices.size() != TYPES) state.SkipWithError("not every type was priced");
  }
}
BENCHMARK(BM_ColdHubSellPrices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WarmHubSellPrices(benchmark::State& state) {
  Market& m = market();
  if (app::hub_sell_prices(m.ids).size() != TYPES) state.SkipWithError("not every type was priced");
  for (auto _ : state) benchmark::DoNotOptimize(app::hub_sell_prices(m.ids));
}
BENCHMARK(BM_WarmHubSellPrices)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
