// The Ledger tab over a full wallet: 100,000 transactions (90,000 of the 500 built products,
// bought and sold by two pilots, and 10,000 of other items), 5,000 finished jobs and 500
// products; render time and peak heap with the trader's fees already cached and with the
// cache emptied before every render (the fees then worked out afresh).
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/industry/ledger_tab.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "heap_meter.hpp"
#include "support/fixture_universe.hpp"
#include "support/temp_home.hpp"

namespace {

using namespace brelvix;

// Times the rendering of the ledger page from an app database filled once with jobs and
// transactions. The wallet is a shared static, so both benchmarks read the same rows. One render
// before the loop fills the cache. The cold variant then deletes the cached trader fees with the
// clock stopped before each render, while the warm variant leaves them in place.
constexpr int kProducts = 500;
constexpr int kJobs = 5000;
constexpr int kTransactions = 100000;

struct Wallet {
  testing::TempHome home;

  Wallet() {
    core::config_reload();
    // Setup runs outside any benchmark state that could report an error, so a failure ends the
    // program.
    if (!testing::install_fixture_universe(core::universe_db_path())) std::abort();
    auto db = core::open_app_db(core::app_db_path());
    if (!db) std::abort();
    SQLite::Transaction transaction(*db);
    SQLite::Statement job(*db, "INSERT INTO industry_jobs VALUES (?1, 91, 1, 1, ?2, 10, 10, 20000, 180000, 60003760, "
                               "'2026-01-01T00:00:00Z', ?3, 'delivered')");
    for (int j = 0; j < kJobs; ++j) {
      job.bind(1, j + 1);
      // Each product gets ten jobs, as 5,000 jobs cycle through 500 ids.
      job.bind(2, 100000 + j % kProducts);
      // The month is 1 + j / 500, so 1 to 10 here; more than 6,000 jobs would give month 13. Job
      // 1234 is for product 100234 and ends on 2026-03-03.
      job.bind(3, fmt::format("2026-{:02}-{:02}T12:00:00Z", 1 + j / kProducts, 1 + j % 28));
      job.exec();
      job.reset();
    }
    SQLite::Statement sale(*db, "INSERT INTO transactions VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 60003760, 1)");
    for (int t = 0; t < kTransactions; ++t) {
      const bool product = t % 10 != 0;
      sale.bind(1, t + 1);
      sale.bind(2, 91 + t % 2);
      // Months advance evenly with t, and days stop at 28 so that the date exists in every month.
      // Transaction 50,000 falls on 2026-07-21 at 08:00.
      sale.bind(3, fmt::format("2026-{:02}-{:02}T{:02}:00:00Z", 1 + t * 12 / kTransactions, 1 + t % 28, t % 24));
      // Multiples of ten go to the other items, so product ids ending in 0 get jobs but no
      // transactions here; 450 of the 500 products trade.
      sale.bind(4, product ? 100000 + t % kProducts : 500000 + t % 2000);
      sale.bind(5, 1 + t % 3);
      sale.bind(6, 25000.0 + t % 997);
      // Every fifth row is 1, which includes all rows of the other items, since a multiple of ten
      // is also a multiple of five.
      sale.bind(7, t % 5 == 0 ? 1 : 0);
      sale.exec();
      sale.reset();
    }
    transaction.commit();
  }
};

Wallet& wallet() {
  static Wallet made;
  return made;
}

void forget_trader_fees() {
  SQLite::Database cache(core::open_static_cache().path().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // Creates the table if the cache file does not have it yet, so the delete below cannot fail for
  // want of it.
  cache.exec("CREATE TABLE IF NOT EXISTS ttl (key TEXT PRIMARY KEY, body TEXT NOT NULL, expires REAL NOT NULL)");
  // Removes just the fee entries; the rest of the cache stays warm in the cold variant too.
  cache.exec("DELETE FROM ttl WHERE key LIKE 'trader_fees:%'");
}

void render(benchmark::State& state, bool cold) {
  // Must come first: it puts the temporary home and its rows in place before anything is rendered.
  wallet();
  app::render_ledger_tab(nullptr);  // the first render fills the cache
  // Opened after the first render, so the peak leaves out the work of filling the cache.
  bench::PeakHeap heap;
  size_t bytes = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      forget_trader_fees();
      state.ResumeTiming();
    }
    std::string page = app::render_ledger_tab(nullptr);
    bytes = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  heap.report(state);
  state.counters["page_bytes"] = static_cast<double>(bytes);
}

void LedgerWarmTraderFees(benchmark::State& state) { render(state, false); }
void LedgerColdTraderFees(benchmark::State& state) { render(state, true); }
BENCHMARK(LedgerWarmTraderFees)->Unit(benchmark::kMillisecond);
BENCHMARK(LedgerColdTraderFees)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
