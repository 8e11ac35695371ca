// The sales velocity of 600 types against a fake ESI that takes 100 ms to answer each history:
// six workers should need about 600 / 6 × 100 ms = 10 s, not the 60 s of one at a time. The
// same at no latency shows what the requests and the cache writes cost beyond the waits. Each
// run starts from an empty response cache.
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/market/hub_sales_velocity.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;

constexpr int64_t TYPES = 600;

void BM_SalesVelocity(benchmark::State& state) {
  const std::chrono::milliseconds latency{state.range(0)};
  std::vector<int64_t> types;
  for (int64_t type_id = 1; type_id <= TYPES; ++type_id) types.push_back(type_id);
  for (auto _ : state) {
    state.PauseTiming();
    testing::LoopbackHome home;
    testing::FakeService& fake = home.fake;
    testing::FakeResponse history = testing::json_answer(
        R"([{"date":"2026-08-17","average":10,"volume":100,"highest":11,"lowest":9,"order_count":3}])");
    history.delay = latency;
    fake.on("GET", "/markets/10000002/history", history);
    state.ResumeTiming();
    auto velocity = app::fetch_hub_sales_velocity(types, [](std::string_view) {});
    state.PauseTiming();
    if (!velocity) state.SkipWithError(velocity.error().c_str());
    state.counters["requests"] = static_cast<double>(fake.count("GET", "/markets/10000002/history"));
    state.counters["at_once"] = static_cast<double>(fake.peak_in_flight());
    state.ResumeTiming();
  }
  state.counters["ideal_s"] = static_cast<double>(TYPES) / app::VELOCITY_WORKERS * static_cast<double>(latency.count()) / 1000.0;
}
BENCHMARK(BM_SalesVelocity)->ArgName("latency_ms")->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
