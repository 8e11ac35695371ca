// The hauling side of the market at full size:
// - the cached history read: 7,000 bodies of 365 days in The Forge's keys among 35,000 other
//   keys (7,000 of them other regions' histories inside The Forge's key range), with its time,
//   the bytes of JSON it read and its peak heap;
// - the whole hauling scan over that cache: the 1,000 busiest items priced at the five hubs
//   against the loopback Fuzzwork,
//   every figure fetched afresh (cold) or from the read model's cache (warm);
// - the Market hubs page with every fake request answered after 100 ms, the history asked
//   (cold) or kept (warm): five hubs at once cost about two request times, not ten.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <string>

#include "app/market/cached_market_history.hpp"
#include "app/market/haul_scan.hpp"
#include "app/market/market_hubs_page.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "heap_meter.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int HISTORY_BODIES = 7000;
constexpr int HISTORY_DAYS = 365;
constexpr int OTHER_REGION_BODIES = 7000;
constexpr int OTHER_KEYS = 28000;  // books and hub histories: 35,000 other keys in all
constexpr int64_t FIRST_TYPE = 100000;

// A year of one type's days, the way ESI sends them (about 36 KB).
std::string year_of_days(int64_t type_id) {
  json days = json::array();
  for (int i = 0; i < HISTORY_DAYS; ++i) {
    double price = 1000 + (type_id % 997) + (i % 7);
    days.push_back({{"average", price}, {"date", fmt::format("2025-{:02}-{:02}", 1 + i / 31 % 12, 1 + i % 28)},
                    {"highest", price * 1.05}, {"lowest", price * 0.95}, {"order_count", 300 + i},
                    {"volume", 5000 + 10 * (type_id % 101) + i}});
  }
  return days.dump();
}

struct HaulWorld : testing::LoopbackHome {
  testing::FakeFuzzwork fuzzwork{fake};
  size_t history_bytes = 0;

  HaulWorld() {
    (void)testing::install_fixture_universe(core::universe_db_path());
    fill_cache();
    add_haul_types();
    (void)core::pref_put("trader_fees", json{{"broker_pct", 3}, {"sales_tax_pct", 7.5}});
  }

  void fill_cache() {
    SQLite::Database db(core::open_static_cache().path().string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO ttl VALUES (?1, ?2, ?3)");
    auto put = [&](const std::string& key, const std::string& body) {
      insert.reset();
      insert.bind(1, key);
      insert.bind(2, body);
      insert.bind(3, 0.0);
      insert.exec();
    };
    for (int i = 0; i < HISTORY_BODIES; ++i) {
      std::string body = year_of_days(FIRST_TYPE + i);
      history_bytes += body.size();
      put(fmt::format("history:{}", FIRST_TYPE + i), body);
    }
    for (int i = 0; i < OTHER_REGION_BODIES; ++i) put(fmt::format("history:10000043:{}", FIRST_TYPE + i), year_of_days(i));
    for (int i = 0; i < OTHER_KEYS; ++i) {
      put(fmt::format("{}:{}", i % 2 ? "jita_book" : "hubhist:10000002", FIRST_TYPE + i), R"([{"price":5.5}])");
    }
    transaction.commit();
  }

  // Every type with history in the universe (the scan prices only what it knows the size of),
  // each cheaper at the other four hubs than Jita pays; the 1,000 busiest are priced.
  void add_haul_types() {
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO type_info VALUES (?1, ?2, 18, 'Mineral', 4, 'Material', NULL, 1, ?3, 1)");
    for (int i = 0; i < HISTORY_BODIES; ++i) {
      int64_t type_id = FIRST_TYPE + i;
      insert.reset();
      insert.bind(1, type_id);
      insert.bind(2, fmt::format("Haul item {}", i));
      insert.bind(3, 0.1 + i % 10);
      insert.exec();
      double price = 1000 + (type_id % 997);
      fuzzwork.set_aggregate(type_id, testing::fuzzwork_aggregate(price * 0.8, 20, price * 0.7, 20));
      fuzzwork.set_aggregate(testing::fixture::JITA_STATION, type_id,
                             testing::fuzzwork_aggregate(price * 1.1, 20, price * 1.05, 20));
    }
    transaction.commit();
  }
};

HaulWorld& world() {
  static HaulWorld made;
  return made;
}

void BM_ReadCachedMarketHistory(benchmark::State& state) {
  HaulWorld& w = world();
  int64_t peak = 0;
  size_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench::PeakHeap heap;
    state.ResumeTiming();
    std::vector<app::HistorySummary> summaries = app::read_cached_market_history(domain::TRADE_HUBS[0]);
    state.PauseTiming();
    peak = std::max(peak, heap.bytes_beyond_start());
    read = summaries.size();
    state.ResumeTiming();
  }
  if (read != HISTORY_BODIES) state.SkipWithError(fmt::format("{} summaries", read).c_str());
  state.counters["summaries"] = static_cast<double>(read);
  state.counters["json_MiB"] = static_cast<double>(w.history_bytes) / (1024.0 * 1024.0);
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w.history_bytes));
}
BENCHMARK(BM_ReadCachedMarketHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void run_haul_scan_bench(benchmark::State& state, bool cold) {
  HaulWorld& w = world();
  base::ManualClock clock{std::chrono::system_clock::now()};
  base::ScopedClock installed{clock};
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Past the read model's freshness, so every figure is fetched again.
    if (cold) clock.advance(std::chrono::seconds(301));
    w.fake.clear_requests();
    bench::PeakHeap heap;
    state.ResumeTiming();
    auto scan = app::run_haul_scan();
    state.PauseTiming();
    if (!scan) {
      state.SkipWithError(scan.error().c_str());
      break;
    }
    if (scan->priced_count != app::HAUL_MAX_ITEMS || scan->lines.empty()) {
      state.SkipWithError(fmt::format("{} priced, {} lines", scan->priced_count, scan->lines.size()).c_str());
      break;
    }
    peak = std::max(peak, heap.bytes_beyond_start());
    state.counters["lines"] = static_cast<double>(scan->lines.size());
    state.counters["fuzzwork_requests"] = static_cast<double>(w.fake.count("GET", testing::FakeFuzzwork::PATH));
    state.ResumeTiming();
  }
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_HaulScanCold(benchmark::State& state) { run_haul_scan_bench(state, true); }
void BM_HaulScanWarm(benchmark::State& state) { run_haul_scan_bench(state, false); }
BENCHMARK(BM_HaulScanCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HaulScanWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr std::chrono::milliseconds REQUEST_TIME{100};
constexpr int64_t QUOTED = 34;

void serve_slow_hubs(testing::FakeService& fake) {
  for (const auto& [station, region] : domain::HUB_STATION_REGIONS) {
    json orders = json::array({{{"price", 5.5}, {"location_id", station}, {"is_buy_order", false}},
                               {{"price", 4.5}, {"location_id", station}, {"is_buy_order", true}}});
    testing::FakeResponse answer = testing::json_answer(orders.dump());
    answer.delay = REQUEST_TIME;
    fake.on_query("GET", fmt::format("/markets/{}/orders", region), {{"type_id", "34"}}, answer);
    testing::FakeResponse history = testing::json_answer(year_of_days(QUOTED));
    history.delay = REQUEST_TIME;
    fake.on_query("GET", fmt::format("/markets/{}/history", region), {{"type_id", "34"}}, history);
  }
}

void run_hubs_page_bench(benchmark::State& state, bool cold) {
  HaulWorld& w = world();
  serve_slow_hubs(w.fake);
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) {
      SQLite::Database db(core::open_static_cache().path().string(), SQLite::OPEN_READWRITE);
      db.exec("DELETE FROM ttl WHERE key LIKE 'hubhist:%:34'");
    }
    w.fake.clear_requests();
    state.ResumeTiming();
    auto page = app::render_market_hubs_page("", QUOTED);
    state.PauseTiming();
    if (!page || page->find("<h3>Tritanium</h3>") == std::string::npos) {
      state.SkipWithError("no quote");
      break;
    }
    state.counters["requests"] = static_cast<double>(w.fake.requests().size());
    state.counters["peak_in_flight"] = static_cast<double>(w.fake.peak_in_flight());
    state.ResumeTiming();
  }
  state.counters["request_ms"] = static_cast<double>(REQUEST_TIME.count());
}

void BM_MarketHubsPageCold(benchmark::State& state) { run_hubs_page_bench(state, true); }
void BM_MarketHubsPageWarm(benchmark::State& state) { run_hubs_page_bench(state, false); }
BENCHMARK(BM_MarketHubsPageCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MarketHubsPageWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
