// The whole flip scan against the loopback fake at the size of The Forge: 300 pages of 1,000
// orders over 15,000 types, 7,000 flip candidates and 100 deals, each history answered after
// 20 ms; cold (every history asked) and warm (from the response cache). Reports the scan's
// time by step, its peak heap and what it keeps. Then the Flips tab over 7,000 rows, the time
// the page holds the flip-scan slot while it builds the tab, with `hide_mine` on and off.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/base_sink.h>

#include <mutex>
#include <string>

#include "app/market/flip_scan.hpp"
#include "app/market/flips_tab.hpp"
#include "app/market/market_marks.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/log.hpp"
#include "core/settings.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/price_tick.hpp"
#include "heap_meter.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int PAGES = 300;
constexpr int ORDERS_PER_PAGE = 1000;
constexpr int TYPES = 15000;
constexpr int FLIP_TYPES = 7000;  // a spread worth flipping
constexpr int DEAL_TYPES = 100;   // a sell dumped under the best buy
constexpr int64_t JITA = 60003760;
constexpr int64_t FIRST_TYPE = 100000;

// Every type has 20 orders at the hub, ten each side, spread over the pages in type order.
std::string orders_page(int page) {
  json orders = json::array();
  for (int i = 0; i < ORDERS_PER_PAGE; ++i) {
    int64_t n = int64_t{page} * ORDERS_PER_PAGE + i;
    int type = static_cast<int>(n / 20);
    int rank = static_cast<int>(n % 20);
    bool buy = rank < 10;
    double base = 1000 + type % 997;
    double sell_over = type < FLIP_TYPES ? 1.2 : 1.01;
    double price = buy ? base - rank : base * sell_over + (rank - 10);
    if (type >= TYPES - DEAL_TYPES && rank == 10) price = base * 0.8;
    orders.push_back({{"order_id", 6'000'000'000 + n}, {"type_id", FIRST_TYPE + type}, {"price", price},
                      {"volume_remain", 100 + rank}, {"volume_total", 1000}, {"is_buy_order", buy},
                      {"location_id", JITA}, {"system_id", 30000142}, {"range", "region"}, {"duration", 90},
                      {"min_volume", 1}, {"issued", "2026-08-18T11:30:00Z"}});
  }
  return orders.dump();
}

std::string steady_history() {
  json days = json::array();
  for (int i = 0; i < 30; ++i) {
    double wobble = (i % 5) * 10;
    days.push_back({{"date", domain::date_days_before(domain::today_utc_date(), i)}, {"average", 1150 + wobble},
                    {"volume", 5000 + 100 * i}, {"highest", 1250 + wobble}, {"lowest", 1000 + wobble},
                    {"order_count", 300}});
  }
  return days.dump();
}

// Keeps the scan's closing log line, which names the time of each step.
class LastLine final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::string take() {
    std::lock_guard lock(mutex_);
    return line_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    std::string text(message.payload.data(), message.payload.size());
    if (text.starts_with("Flip scan of")) line_ = text;
  }
  void flush_() override {}

 private:
  std::string line_;
};

struct ScanWorld : testing::LoopbackHome {
  std::shared_ptr<LastLine> log = std::make_shared<LastLine>();

  ScanWorld() {
    core::install_log_sink(log);
    std::vector<std::string> pages;
    for (int page = 0; page < PAGES; ++page) pages.push_back(orders_page(page));
    fake.on_pages("GET", "/markets/10000002/orders", std::move(pages));
    testing::FakeResponse history = testing::json_answer(steady_history());
    history.delay = std::chrono::milliseconds(20);
    fake.on("GET", "/markets/10000002/history", history);
    fake.on_request("POST", "/universe/names", [](const testing::ReceivedRequest& request) {
      json names = json::array();
      for (const json& id : json::parse(request.body)) {
        names.push_back({{"id", id}, {"name", "Item " + id.dump()}, {"category", "inventory_type"}});
      }
      return testing::json_answer(names.dump());
    });
  }

  // Forgets the cached history and names, so the next scan asks for all of them.
  void forget_history() {
    SQLite::Database db(core::open_static_cache().path().string(), SQLite::OPEN_READWRITE);
    db.exec("DELETE FROM ttl WHERE key LIKE 'history:%'");
    db.exec("DELETE FROM static WHERE key LIKE 'name:%'");
  }
};

ScanWorld& world() {
  static ScanWorld made;
  return made;
}

void run_scan(benchmark::State& state, bool cold) {
  ScanWorld& w = world();
  int64_t peak = 0;
  int64_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) w.forget_history();
    w.fake.clear_requests();
    bench::PeakHeap heap;
    state.ResumeTiming();
    auto scan = app::run_flip_scan();
    state.PauseTiming();
    if (!scan) {
      state.SkipWithError(scan.error().c_str());
      break;
    }
    if (scan->candidate_count != FLIP_TYPES) {
      state.SkipWithError(("candidates: " + std::to_string(scan->candidate_count)).c_str());
      break;
    }
    peak = std::max(peak, heap.bytes_beyond_start());
    kept = heap.bytes_in_use_beyond_start();
    state.counters["history_requests"] = static_cast<double>(w.fake.count("GET", "/markets/10000002/history"));
    state.counters["flips"] = static_cast<double>(scan->flips.size());
    state.ResumeTiming();
  }
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
  state.counters["kept_MiB"] = static_cast<double>(kept) / (1024.0 * 1024.0);
  state.SetLabel(w.log->take());
}

void BM_FlipScanCold(benchmark::State& state) { run_scan(state, true); }
void BM_FlipScanWarm(benchmark::State& state) { run_scan(state, false); }
BENCHMARK(BM_FlipScanCold)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_FlipScanWarm)->Unit(benchmark::kSecond)->Iterations(2);

// 7,000 rows that pass the default filters; the player is buying one type in seven.
app::FlipScan flips_tab_scan() {
  app::FlipScan scan;
  scan.trader_name = "Ana";
  for (int64_t i = 0; i < 7000; ++i) {
    domain::FlipRow row;
    row.type_id = FIRST_TYPE + i;
    row.name = "Item " + std::to_string(i);
    row.category = i % 3 ? "Material" : "Ship";
    row.buy_price = domain::one_tick_above(1e5 + 37 * i);
    row.sell_price = row.buy_price * 1.2;
    row.profit_per_unit = 5000 + i;
    row.margin_pct = 10 + i % 20;
    row.daily_volume = 1000 + i;
    row.buy_share = 0.5;
    row.buy_orders = 1 + i % 5;
    row.sell_orders = 1 + i % 7;
    row.trend_7d_pct = (i % 21) - 10.0;
    scan.flips.push_back(std::move(row));
    if (i % 7 == 0) scan.own_buy_types.insert(FIRST_TYPE + i);
  }
  return scan;
}

void BM_FlipsTabSlotHeld(benchmark::State& state) {
  static ScanWorld& w = world();
  (void)w;
  bool hide_mine = state.range(0) != 0;
  core::pref_put(app::FLIP_FILTERS_PREF, json{{"hide_mine", hide_mine}, {"max_margin", 0}, {"min_day", 0}});
  for (int64_t i = 1; i < 7000; i += 50) app::record_market_action("buy", "", FIRST_TYPE + i, 0, 0);
  app::FlipScan scan = flips_tab_scan();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string body = app::render_flips_tab(&scan, {});
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["html_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_FlipsTabSlotHeld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
