// A region's market read from a loopback fake without delay: 300 pages of 1000 order objects,
// read into MarketOrder records the old way (the pages joined into one nlohmann array, then
// read) and streamed (each page read by simdjson into records as it comes), side by side.
// Each reports the time per page and the peak heap; the streamed reading also the records'
// own size, the peak against it, its speed against the joined reading, and what the ESI
// memory cache keeps of pages that carry Expires when the stream uses it and when it skips it.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/esi_page_rows.hpp"
#include "core/esi/esi_paging.hpp"
#include "domain/market/market_order.hpp"
#include "heap_meter.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;

constexpr int PAGES = 300;
constexpr int ORDERS_PER_PAGE = 1000;
constexpr size_t ORDERS = size_t{PAGES} * ORDERS_PER_PAGE;
constexpr double MIB = 1024.0 * 1024.0;
constexpr const char* PATH = "/markets/10000002/orders/";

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

// One region served by a fake ESI, the same pages for every benchmark of the run. With
// `lasting`, every page says it stays fresh for five minutes, as ESI's market pages do.
class FakeRegion {
 public:
  FakeRegion() {
    for (int page = 1; page <= PAGES; ++page) bodies_.push_back(orders_page(page));
  }
  void serve(bool lasting) {
    auto bodies = std::make_shared<const std::vector<std::string>>(bodies_);
    world_.fake.on_request("GET", PATH, [bodies, lasting](const testing::ReceivedRequest& request) {
      size_t page = static_cast<size_t>(std::stoi(request.param("page").value_or("1")));
      testing::FakeResponse answer = testing::json_answer((*bodies)[std::clamp<size_t>(page, 1, PAGES) - 1]);
      answer.headers.emplace_back("X-Pages", std::to_string(PAGES));
      if (lasting) {
        answer.headers.emplace_back("Date", "Tue, 18 Aug 2026 12:00:00 GMT");
        answer.headers.emplace_back("Expires", "Tue, 18 Aug 2026 12:05:00 GMT");
      }
      return answer;
    });
  }

 private:
  testing::LoopbackHome world_;
  std::vector<std::string> bodies_;
};

FakeRegion& region() {
  static FakeRegion fake;
  return fake;
}

// Seconds per reading of the joined benchmark, for the streamed one's speed against it.
std::optional<double> joined_seconds;

double seconds_per_iteration(const benchmark::State& state, double total) {
  return total / static_cast<double>(state.iterations());
}

void set_common_counters(benchmark::State& state, int64_t peak) {
  // Pages per millisecond, inverted: milliseconds per page.
  state.counters["ms_per_page"] = benchmark::Counter(
      PAGES / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / MIB;
}

void BM_JoinedOrderPages(benchmark::State& state) {
  region().serve(false);
  core::EsiClient client = *core::EsiClient::anonymous();
  int64_t peak = 0;
  double total = 0;
  for (auto _ : state) {
    bench::PeakHeap heap;
    auto started = std::chrono::steady_clock::now();
    auto joined = client.get_all_pages_json(PATH, {{"order_type", "all"}});
    std::vector<domain::MarketOrder> orders = joined ? domain::read_market_orders(*joined) : std::vector<domain::MarketOrder>{};
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (orders.size() != ORDERS) {
      state.SkipWithError(joined ? "the join is incomplete" : joined.error().display_text().c_str());
      break;
    }
    peak = std::max(peak, heap.bytes_beyond_start());
    benchmark::DoNotOptimize(orders);
  }
  joined_seconds = seconds_per_iteration(state, total);
  set_common_counters(state, peak);
}
BENCHMARK(BM_JoinedOrderPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heap the records themselves take: the list and each order's issue time where it is
// longer than a string holds in place.
int64_t records_size(const std::vector<domain::MarketOrder>& orders) {
  auto own = static_cast<int64_t>(orders.capacity() * sizeof(domain::MarketOrder));
  for (const domain::MarketOrder& order : orders) {
    if (order.issued && order.issued->capacity() > std::string().capacity()) {
      own += static_cast<int64_t>(malloc_usable_size(const_cast<char*>(order.issued->data())));
    }
  }
  return own;
}

// The pages streamed into one list of records, room for all of them taken from the first
// page, as the region book does. Arg 0: the pages skip the memory cache (the region book's
// way); 1: they may stay in it.
void BM_StreamedOrderPages(benchmark::State& state) {
  const bool use_cache = state.range(0) == 1;
  region().serve(true);
  core::EsiClient client = *core::EsiClient::anonymous();
  int64_t peak = 0;
  int64_t records = 0;
  int64_t cached = 0;
  double total = 0;
  int run = 0;
  for (auto _ : state) {
    // A query of its own, so no run is answered from what an earlier one left in the cache.
    base::QueryPairs query{{"order_type", "all"}, {"run", std::to_string(++run)}};
    bench::PeakHeap heap;
    auto started = std::chrono::steady_clock::now();
    std::vector<domain::MarketOrder> orders;
    auto streamed = core::stream_esi_rows<domain::MarketOrder>(
        client, PATH, query, domain::read_market_order,
        [&](std::span<domain::MarketOrder> page, const core::EsiPageBody& body) {
          if (orders.empty()) orders.reserve(page.size() * static_cast<size_t>(core::esi_page_count(body.headers).value_or(1)));
          std::move(page.begin(), page.end(), std::back_inserter(orders));
        },
        use_cache ? core::EsiMemoryCache::Use : core::EsiMemoryCache::Skip);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!streamed || orders.size() != ORDERS) {
      state.SkipWithError(streamed ? "the stream is incomplete" : streamed.error().display_text().c_str());
      break;
    }
    peak = std::max(peak, heap.bytes_beyond_start());
    int64_t kept = heap.bytes_in_use_beyond_start();
    records = records_size(orders);
    cached = std::max(cached, kept - records);
    benchmark::DoNotOptimize(orders);
  }
  set_common_counters(state, peak);
  state.counters["records_MiB"] = static_cast<double>(records) / MIB;
  state.counters["bytes_per_order"] = static_cast<double>(records) / static_cast<double>(ORDERS);
  state.counters["peak_per_records"] = records ? static_cast<double>(peak) / static_cast<double>(records) : 0;
  state.counters["kept_beyond_records_MiB"] = static_cast<double>(cached) / MIB;
  if (joined_seconds) state.counters["joined_per_streamed"] = *joined_seconds / seconds_per_iteration(state, total);
}
BENCHMARK(BM_StreamedOrderPages)->ArgName("use_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
