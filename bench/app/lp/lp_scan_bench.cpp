// The LP scan at full size against the loopback fakes: 20 corporations of 500 offers each
// (10,000 offers over 5,000 item types, a third with a hand-in item), held by ten pilots, with
// Fuzzwork's figures and a month of history for every type. Cold: the day and week caches
// and the read model's prices emptied first; warm: a rescan right after one. Time, peak heap
// and the requests made.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <string>

#include "app/lp/lp_scan.hpp"
#include "app/market/scan_thread.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "domain/market/market_history.hpp"
#include "heap_meter.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int CORPORATIONS = 20;
constexpr int OFFERS_EACH = 500;
constexpr int TYPES = 5000;
constexpr int PILOTS = 10;
constexpr int64_t FIRST_CORPORATION = 1100000;
constexpr int64_t FIRST_TYPE = 200000;
constexpr int64_t FIRST_PILOT = 95000001;

// Days run from yesterday back to 30 days ago, leaving today out. The date is read on each call,
// so a history served after the clock has moved still ends the day before the new today.
std::string month_of_history() {
  json days = json::array();
  const std::string today = domain::today_utc_date();
  for (int32_t day = 1; day <= 30; ++day) {
    days.push_back({{"date", domain::date_days_before(today, day)}, {"average", 1000}, {"highest", 1100},
                    {"lowest", 900}, {"order_count", 20}, {"volume", 500}});
  }
  return days.dump();
}

// The base class is built before the members, so `fake` exists when `fuzzwork` is attached to it.
struct LpWorld : testing::LoopbackHome {
  testing::FakeFuzzwork fuzzwork{fake};

  LpWorld() {
    (void)testing::install_fixture_universe(core::universe_db_path());
    (void)core::pref_put("trader_fees", json{{"broker_pct", 3}, {"sales_tax_pct", 7.5}});
    // The universe database must already be installed, since add_types opens it for writing and
    // inserts into its type_info table.
    add_types();
    add_stores();
    add_pilots();
    fake.on("GET", "/universe/factions", testing::json_answer(R"([{"faction_id":500001,"name":"Caldari State"}])"));
    // Dated from the clock seam, which the cold runs move on.
    fake.on_request("GET", "/markets/10000002/history",
                    [](const testing::ReceivedRequest&) { return testing::json_answer(month_of_history()); });
  }

  void add_types() {
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO type_info VALUES (?1, ?2, 55, 'Projectile Weapon', 7, 'Module', NULL, 1, ?3, 1)");
    for (int i = 0; i < TYPES; ++i) {
      insert.reset();
      insert.bind(1, FIRST_TYPE + i);
      insert.bind(2, fmt::format("LP item {}", i));
      insert.bind(3, 1.0 + i % 20);
      insert.exec();
      // Prices run from 1000 to 1699 over the types, and the second price of each aggregate is 80%
      // of the first: 1000 and 800 for type 0.
      double price = 1000 + i % 700;
      fuzzwork.set_aggregate(FIRST_TYPE + i, testing::fuzzwork_aggregate(price, 20, price * 0.8, 20));
    }
    transaction.commit();
  }

  void add_stores() {
    for (int c = 0; c < CORPORATIONS; ++c) {
      const int64_t corporation = FIRST_CORPORATION + c;
      json offers = json::array();
      for (int i = 0; i < OFFERS_EACH; ++i) {
        // Each store starts 250 types after the one before and offers 500, so neighbours overlap
        // by half. The last starts at 4750 and wraps to 0 to 249, which puts every type in exactly
        // two stores.
        const int64_t type = FIRST_TYPE + (c * OFFERS_EACH / 2 + i) % TYPES;
        // The offer ids start at 1 again in every store, so an id identifies an offer only
        // together with its corporation.
        json offer = {{"offer_id", i + 1}, {"type_id", type}, {"quantity", 1 + i % 5}, {"lp_cost", 100 + i % 900},
                      {"isk_cost", 10 * (i % 50)}, {"ak_cost", 0}, {"required_items", json::array()}};
        // The hand-in item is the type seven places on, wrapping at the end: 200000 asks for
        // 200007 and 204995 for 200002. Taking the remainder of the full id gives that offset
        // because FIRST_TYPE is a multiple of TYPES; other values would still land in range but
        // shift the pairs.
        if (i % 3 == 0) offer["required_items"].push_back({{"type_id", FIRST_TYPE + (type + 7) % TYPES}, {"quantity", 2}});
        offers.push_back(std::move(offer));
      }
      fake.on("GET", fmt::format("/loyalty/stores/{}/offers", corporation), testing::json_answer(offers.dump()));
      fake.on("GET", fmt::format("/corporations/{}", corporation),
              testing::json_answer(json{{"name", fmt::format("Corporation {}", c)}, {"faction_id", 500001}}.dump()));
    }
  }

  // Each pilot holds points with two corporations.
  void add_pilots() {
    std::vector<core::Character> pilots;
    for (int p = 0; p < PILOTS; ++p) {
      pilots.push_back(testing::signed_in_pilot(FIRST_PILOT + p, fmt::format("Pilot {}", p),
                                                {std::string(app::LP_LOYALTY_SCOPE)}));
      json balances = json::array();
      for (int k = 0; k < 2; ++k) {
        // Pilot p holds corporations 2p and 2p + 1, so ten pilots cover the 20 stores once each
        // and every store has one holder.
        balances.push_back({{"corporation_id", FIRST_CORPORATION + (2 * p + k) % CORPORATIONS},
                            {"loyalty_points", 50000 + 1000 * p}});
      }
      fake.on("GET", fmt::format("/characters/{}/loyalty/points", FIRST_PILOT + p), testing::json_answer(balances.dump()));
    }
    testing::write_pilots(home, pilots);
  }
};

// Built on first use and shared by the cold and warm runs, so what one scan leaves in the caches
// is there for the next. The callers reach it before their timed loop, which keeps the setup out
// of the figures.
LpWorld& world() {
  static LpWorld made;
  return made;
}

// Only the scan itself is timed; emptying the caches, resetting the request log and reading the
// results happen while the timer is paused.
void run_lp_scan_bench(benchmark::State& state, bool cold) {
  LpWorld& w = world();
  base::ManualClock clock{std::chrono::system_clock::now()};
  base::ScopedClock installed{clock};
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) {
      // Past every lifetime: the stores, corporations, histories and Fuzzwork's figures.
      clock.advance(std::chrono::hours(24 * 8));
      SQLite::Database db(core::open_static_cache().path().string(), SQLite::OPEN_READWRITE);
      db.exec("DELETE FROM ttl");
    }
    // Cleared on each pass, so the requests counter covers one scan and not the sum of them.
    w.fake.clear_requests();
    // The meter starts just before the scan, after the cache has been emptied, so the peak is
    // counted from the heap in use at that point.
    bench::PeakHeap heap;
    state.ResumeTiming();
    auto result = app::run_lp_scan();
    state.PauseTiming();
    if (!result) {
      state.SkipWithError(result.error().c_str());
      break;
    }
    // The peak is the highest of all passes, while the offers and requests counters are
    // overwritten and show the last pass.
    peak = std::max(peak, heap.bytes_beyond_start());
    state.counters["offers"] = static_cast<double>(result->offers.size());
    state.counters["requests"] = static_cast<double>(w.fake.requests().size());
    // The loop pauses the timer again at the top of the next pass, so it has to be running when
    // this one ends.
    state.ResumeTiming();
  }
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_LpScanCold(benchmark::State& state) { run_lp_scan_bench(state, true); }
void BM_LpScanWarm(benchmark::State& state) { run_lp_scan_bench(state, false); }
// Benchmarks run in the order they are registered. The cold one comes first and fills the caches
// that the warm one starts from; run by itself, the warm one would make its first pass without an
// earlier scan.
BENCHMARK(BM_LpScanCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LpScanWarm)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
