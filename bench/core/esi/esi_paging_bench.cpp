// A paged ESI read of 300 pages of 1000 order objects from a loopback fake without delay:
// the time per page and the peak heap of the joined list.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "heap_meter.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

constexpr int PAGES = 300;
constexpr int ORDERS_PER_PAGE = 1000;

std::string orders_page(int page) {
  nlohmann::json orders = nlohmann::json::array();
  for (int i = 0; i < ORDERS_PER_PAGE; ++i) {
    int64_t id = int64_t{page} * ORDERS_PER_PAGE + i;
    orders.push_back({{"order_id", 6'000'000'000 + id}, {"type_id", 34 + i % 500}, {"price", 5.01 + i * 0.01},
                      {"volume_remain", 1000 + i}, {"volume_total", 5000}, {"is_buy_order", i % 2 == 0},
                      {"location_id", 60003760}, {"system_id", 30000142}, {"range", "region"},
                      {"duration", 90}, {"min_volume", 1}, {"issued", "2026-08-18T11:30:00Z"}});
  }
  return orders.dump();
}

void BM_PagedOrderBook(benchmark::State& state) {
  testing::TempHome home;
  testing::ScopedEnv contact("EVE_CONTACT", "bench@example.com");
  testing::FakeService fake;
  testing::ScopedEnv esi_url("BRELVIX_ESI_URL", fake.base_url().c_str());
  core::config_reload();
  std::vector<testing::FakeResponse> pages;
  for (int page = 1; page <= PAGES; ++page) {
    testing::FakeResponse answer{200, {{"X-Pages", std::to_string(PAGES)}}, orders_page(page)};
    answer.content_type = "application/json";
    pages.push_back(std::move(answer));
  }
  core::EsiClient client = *core::EsiClient::anonymous();
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fake.on("GET", "/markets/10000002/orders/", pages);
    bench::PeakHeap heap;
    state.ResumeTiming();
    auto joined = client.get_all_pages_json("/markets/10000002/orders/", {{"order_type", "all"}});
    if (!joined || joined->size() != size_t{PAGES} * ORDERS_PER_PAGE) {
      state.SkipWithError(joined ? "the join is incomplete" : joined.error().display_text().c_str());
      break;
    }
    peak = std::max(peak, heap.bytes_beyond_start());
    benchmark::DoNotOptimize(joined);
  }
  // Pages per millisecond, inverted: milliseconds per page.
  state.counters["ms_per_page"] = benchmark::Counter(
      PAGES / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PagedOrderBook)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
