// The money feature at size, against zero-latency fakes of ESI and Fuzzwork: the finance sync
// of 10 pilots with 10,000 journal entries, 10,000 transactions and 30,000 assets each (into
// an empty archive, and again over a full one: time, requests, peak heap); one mining ledger
// check of 5,000 keys that all grew; the fleet overview, Finances, the Wallet tab and Mining
// over a year of archive (300,000 journal entries, 150,000 transactions, 200,000 ledger rows
// and 100,000 ticks) and over two years of it, with nothing new and right after a sync, and
// the ratio of the two sizes printed at the end; PLEX invest over ten years of saw-tooth
// prices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/finance/finance_sync.hpp"
#include "app/finance/finances_screen.hpp"
#include "app/finance/fleet_overview.hpp"
#include "app/finance/mining_screen.hpp"
#include "app/finance/mining_sync.hpp"
#include "app/finance/money_html.hpp"
#include "app/finance/plex_screen.hpp"
#include "app/finance/wallet_tab.hpp"
#include "app/readmodel/finance_reads.hpp"
#include "app/screens/pilot_summaries.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "domain/finance/day_text.hpp"
#include "heap_meter.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int64_t PILOTS = 10;
constexpr int64_t FIRST_PILOT = 2112000001;
constexpr int64_t JOURNAL_ROWS = 10000;
constexpr int64_t JOURNAL_PAGE = 2500;
constexpr int64_t TRANSACTIONS = 10000;
constexpr int64_t TRANSACTION_PAGE = 2500;
constexpr int64_t ASSETS = 30000;
constexpr int64_t ASSET_PAGE = 1000;
constexpr int64_t ASSET_TYPES = 500;
constexpr int64_t ORE_TYPES = 60;

const char* const REF_TYPES[] = {"bounty_prizes", "agent_mission_reward", "market_transaction", "transaction_tax",
                                 "brokers_fee",   "insurance",            "jump_clone_installation_fee"};

// Today as the screens take it: their windows end with it.
int64_t today_number() {
  static const int64_t today = *domain::ymd_day_number(base::format_ymd_date(base::unix_now()));
  return today;
}
// The day `back` days before today, and a time within it.
std::string day_before(int64_t back) { return domain::ymd_text(today_number() - back); }
std::string stamp(int64_t back, int64_t second) {
  return fmt::format("{}T{:02}:{:02}:{:02}Z", day_before(back), second / 3600 % 24, second / 60 % 60, second % 60);
}

// Every type asked for has a hub price.
testing::FakeResponse aggregates(const testing::ReceivedRequest& request) {
  json answer = json::object();
  std::string types = request.param("types").value_or("");
  for (size_t at = 0; at < types.size();) {
    size_t end = types.find(',', at);
    if (end == std::string::npos) end = types.size();
    answer[types.substr(at, end - at)] = {{"sell", {{"min", "120.5"}, {"orderCount", "12"}}},
                                          {"buy", {{"max", "100.25"}, {"orderCount", "12"}}}};
    at = end + 1;
  }
  return testing::json_answer(answer.dump());
}

struct Home : testing::LoopbackHome {
  std::string loaded;  // the data set the app database holds

  Home() {
    std::vector<core::Character> pilots;
    for (int64_t p = 0; p < PILOTS; ++p) {
      core::Character pilot = testing::signed_in_pilot(FIRST_PILOT + p, fmt::format("Pilot {}", p),
                                                       testing::all_sso_scopes(), p < 5 ? "Main" : "Alt");
      pilot.main = p == 0;
      pilots.push_back(pilot);
    }
    serve_a_year();
    testing::write_pilots(home, pilots);
    fake.on_request("GET", "/aggregates/", aggregates);
    fake.on("GET", "/markets/prices", testing::json_answer("[]"));
    json history = json::array();
    for (int64_t back = 400; back >= 1; --back) {
      history.push_back({{"date", day_before(back)}, {"average", 3e6 + back * 1000}, {"highest", 3.1e6},
                         {"lowest", 2.9e6}, {"volume", 90000}, {"order_count", 4000}});
    }
    fake.on("GET", "/markets/19000001/history", testing::json_answer(history.dump()));
  }

  void serve_a_year() {
    for (int64_t p = 0; p < PILOTS; ++p) serve_wallet(FIRST_PILOT + p);
  }

  // An hour of each pilot's trading and mining, as the hourly sync and a mining check find it:
  // a few journal entries and trades never answered before at each request, and a ledger whose
  // figures grow.
  void serve_an_hour() {
    auto next = std::make_shared<std::atomic<int64_t>>(1000000000);
    for (int64_t p = 0; p < PILOTS; ++p) {
      int64_t id = FIRST_PILOT + p;
      std::string journal = fmt::format("/characters/{}/wallet/journal", id);
      fake.on_request("GET", journal, [next, id](const testing::ReceivedRequest&) {
        json entries = json::array();
        for (int i = 0; i < 20; ++i) {
          int64_t n = (*next)++;
          entries.push_back({{"id", n}, {"date", stamp(0, n % 86400)}, {"ref_type", REF_TYPES[n % 7]},
                             {"amount", 15000.5}, {"balance", 1e9}, {"first_party_id", 1000125},
                             {"second_party_id", id}, {"description", "Bounty prizes for killing pirates"}});
        }
        return testing::json_answer(entries.dump());
      });
      std::string transactions = fmt::format("/characters/{}/wallet/transactions", id);
      fake.on_request("GET", transactions, [next](const testing::ReceivedRequest&) {
        json page = json::array();
        for (int i = 0; i < 10; ++i) {
          int64_t n = (*next)++;
          page.push_back({{"transaction_id", n}, {"date", stamp(0, n % 86400)}, {"type_id", 34 + n % ASSET_TYPES},
                          {"quantity", 1 + n % 50}, {"unit_price", 99.5 + n % 400}, {"is_buy", n % 2 == 0},
                          {"location_id", 60003760}, {"client_id", 90000000 + n % 1000}, {"journal_ref_id", n},
                          {"is_personal", true}});
        }
        return testing::json_answer(page.dump());
      });
      json items = json::array();
      for (int64_t n = 0; n < 100; ++n) {
        items.push_back({{"item_id", 1000000000000 + n}, {"type_id", 34 + n % ASSET_TYPES}, {"quantity", 1 + n},
                         {"location_id", 60003760}, {"location_flag", "Hangar"}, {"location_type", "station"},
                         {"is_singleton", false}, {"is_blueprint_copy", false}});
      }
      fake.on("GET", fmt::format("/characters/{}/assets", id), testing::json_answer(items.dump()));
      auto checks = std::make_shared<std::atomic<int64_t>>(0);
      fake.on_request("GET", fmt::format("/characters/{}/mining", id), [checks](const testing::ReceivedRequest&) {
        int64_t grown = ++*checks;
        json ledger = json::array();
        for (int64_t ore = 0; ore < 20; ++ore) {
          ledger.push_back({{"date", day_before(0)}, {"type_id", 1200 + ore}, {"solar_system_id", 30000142},
                            {"quantity", 1000000 + 10 * grown}});
        }
        return testing::json_answer(ledger.dump());
      });
    }
  }

  void serve_wallet(int64_t id) {
    std::vector<std::string> journal;
    for (int64_t page = 0; page < JOURNAL_ROWS / JOURNAL_PAGE; ++page) {
      json entries = json::array();
      for (int64_t i = 0; i < JOURNAL_PAGE; ++i) {
        int64_t n = JOURNAL_ROWS - page * JOURNAL_PAGE - i;
        entries.push_back({{"id", n}, {"date", stamp(n % 365, n * 37)}, {"ref_type", REF_TYPES[n % 7]},
                           {"amount", n % 3 ? 15000.5 : -2300.25}, {"balance", 1e9 + n}, {"first_party_id", 1000125},
                           {"second_party_id", id}, {"description", "Bounty prizes for killing pirates"}});
      }
      journal.push_back(entries.dump());
    }
    fake.on_pages("GET", fmt::format("/characters/{}/wallet/journal", id), journal);
    // Newest first, a page at a time, older ones from `from_id` down.
    auto pages = std::make_shared<std::map<int64_t, std::string>>();
    for (int64_t top = TRANSACTIONS; top >= 0; top -= TRANSACTION_PAGE) {
      json page = json::array();
      for (int64_t n = top; n > std::max<int64_t>(0, top - TRANSACTION_PAGE); --n) {
        page.push_back({{"transaction_id", n}, {"date", stamp(n % 365, n * 53)}, {"type_id", 34 + n % ASSET_TYPES},
                        {"quantity", 1 + n % 50}, {"unit_price", 99.5 + n % 400}, {"is_buy", n % 2 == 0},
                        {"location_id", 60003760}, {"client_id", 90000000 + n % 1000}, {"journal_ref_id", n},
                        {"is_personal", true}});
      }
      (*pages)[top] = page.dump();
    }
    fake.on_request("GET", fmt::format("/characters/{}/wallet/transactions", id),
                    [pages](const testing::ReceivedRequest& request) {
                      int64_t from = std::stoll(request.param("from_id").value_or(std::to_string(TRANSACTIONS)));
                      auto page = pages->find(from);
                      return testing::json_answer(page == pages->end() ? "[]" : page->second);
                    });
    fake.on("GET", fmt::format("/characters/{}/wallet", id), testing::json_answer("1234567890.5"));
    json orders = json::array();
    for (int64_t i = 0; i < 300; ++i) {
      orders.push_back({{"order_id", i}, {"type_id", 34 + i}, {"is_buy_order", i % 3 == 0}, {"escrow", 5e5},
                        {"price", 1000.5}, {"volume_remain", 10 + i}, {"volume_total", 1000}});
    }
    fake.on("GET", fmt::format("/characters/{}/orders", id), testing::json_answer(orders.dump()));
    std::vector<std::string> assets;
    for (int64_t page = 0; page < ASSETS / ASSET_PAGE; ++page) {
      json items = json::array();
      for (int64_t i = 0; i < ASSET_PAGE; ++i) {
        int64_t n = page * ASSET_PAGE + i;
        items.push_back({{"item_id", 1000000000000 + n}, {"type_id", 34 + n % ASSET_TYPES}, {"quantity", 1 + n % 1000},
                         {"location_id", 60003760}, {"location_flag", "Hangar"}, {"location_type", "station"},
                         {"is_singleton", false}, {"is_blueprint_copy", n % 97 == 0}});
      }
      assets.push_back(items.dump());
    }
    fake.on_pages("GET", fmt::format("/characters/{}/assets", id), assets);
  }

  static void sql(const std::string& text) {
    auto db = core::open_app_db(core::app_db_path());
    if (db) db->exec(text);
  }

  // Empties the archive and fills it with `fill`, unless the set named `name` is there.
  template <class Fill>
  void load(const std::string& name, Fill fill) {
    if (loaded == name) return;
    sql("DELETE FROM journal; DELETE FROM transactions; DELETE FROM networth; DELETE FROM market_history;"
        "DELETE FROM mining_ledger; DELETE FROM mining_ticks; DELETE FROM mining_checks;");
    auto db = core::open_app_db(core::app_db_path());
    if (!db) return;
    SQLite::Transaction transaction(*db);
    fill(*db);
    transaction.commit();
    // A year of hourly syncs leaves a small log; one fill of the whole archive leaves a log of
    // its size, which every new connection would map until a later write resets it.
    db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    loaded = name;
  }
};

Home& home() {
  static Home made;
  return made;
}

size_t rows(const char* table) {
  auto db = core::open_app_db(core::app_db_path());
  return db ? static_cast<size_t>(db->execAndGet(fmt::format("SELECT count(*) FROM {}", table)).getInt64()) : 0;
}

void sync_finances(benchmark::State& state, bool empty_archive) {
  Home& h = home();
  h.serve_a_year();
  h.loaded = "sync";
  if (!empty_archive) (void)app::sync_finances_step();
  size_t requests = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (empty_archive) Home::sql("DELETE FROM journal; DELETE FROM transactions; DELETE FROM networth;");
    h.fake.clear_requests();
    state.ResumeTiming();
    bench::PeakHeap heap;
    std::vector<std::string> notes = app::sync_finances_step();
    peak = std::max(peak, heap.bytes_beyond_start());
    state.PauseTiming();
    requests = h.fake.requests().size();
    if (!notes.empty()) state.SkipWithError(notes.front().c_str());
    if (rows("journal") != PILOTS * JOURNAL_ROWS || rows("transactions") != PILOTS * TRANSACTIONS) {
      state.SkipWithError("not every row was archived");
    }
    state.ResumeTiming();
  }
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}

void BM_SyncFinancesIntoAnEmptyArchive(benchmark::State& state) { sync_finances(state, true); }
void BM_SyncFinancesOverAFullArchive(benchmark::State& state) { sync_finances(state, false); }
BENCHMARK(BM_SyncFinancesIntoAnEmptyArchive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SyncFinancesOverAFullArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

// 5,000 keys: 50 days of 20 ores in 5 systems.
domain::LedgerMap ledger_of(int64_t quantity) {
  domain::LedgerMap map;
  for (int64_t day = 0; day < 50; ++day) {
    for (int64_t ore = 0; ore < 20; ++ore) {
      for (int64_t system = 0; system < 5; ++system) {
        map[{day_before(day), 1200 + ore, 30000142 + system}] = quantity;
      }
    }
  }
  return map;
}

void BM_RecordMiningLedgerOf5000GrownKeys(benchmark::State& state) {
  Home& h = home();
  h.load("mining check", [](core::AppDb&) {});
  std::filesystem::path db = core::app_db_path();
  double now = 1.8e9;
  int64_t quantity = 1000;
  (void)app::record_mining_ledger(db, FIRST_PILOT, ledger_of(quantity), now);
  std::vector<domain::LedgerMap> grown;
  for (auto _ : state) {
    state.PauseTiming();
    domain::LedgerMap fresh = ledger_of(++quantity);
    now += 600;
    state.ResumeTiming();
    auto ticks = app::record_mining_ledger(db, FIRST_PILOT, fresh, now);
    if (!ticks || *ticks != 5000) state.SkipWithError("not every key ticked");
  }
  h.loaded.clear();
}
BENCHMARK(BM_RecordMiningLedgerOf5000GrownKeys)->Unit(benchmark::kMillisecond);

// A year of trading: 300,000 journal entries, 150,000 transactions and a snapshot a day of
// each pilot. `years` years hold that many times the rows over that many times the days.
void fill_wallets(core::AppDb& db, int64_t years) {
  const int64_t entries = 300000 * years, trades = 150000 * years, days = 365 * years;
  SQLite::Statement entry(db, "INSERT INTO journal VALUES (?1,?2,?3,?4,?5,?6,NULL,NULL,'')");
  for (int64_t n = 0; n < entries; ++n) {
    entry.bind(1, n);
    entry.bind(2, FIRST_PILOT + n % PILOTS);
    entry.bind(3, stamp(n % days, n));
    entry.bind(4, REF_TYPES[n % 7]);
    entry.bind(5, n % 3 ? 15000.5 : -2300.25);
    entry.bind(6, 1e9);
    entry.exec();
    entry.reset();
  }
  SQLite::Statement trade(db, "INSERT INTO transactions VALUES (?1,?2,?3,?4,?5,?6,?7,60003760,NULL)");
  for (int64_t n = 0; n < trades; ++n) {
    trade.bind(1, n);
    trade.bind(2, FIRST_PILOT + n % PILOTS);
    trade.bind(3, stamp((trades - n) * days / trades, n));
    trade.bind(4, 34 + n % ASSET_TYPES);
    trade.bind(5, 1 + n % 50);
    trade.bind(6, 100.0 + (n % 7) * 10);
    trade.bind(7, (n / 2) % 2 == 0 ? 1 : 0);
    trade.exec();
    trade.reset();
  }
  SQLite::Statement snapshot(db, "INSERT INTO networth VALUES (?1,?2,1e9,5e8,2e7,1e7)");
  for (int64_t back = 0; back < days; ++back) {
    for (int64_t p = 0; p < PILOTS; ++p) {
      snapshot.bind(1, day_before(back));
      snapshot.bind(2, FIRST_PILOT + p);
      snapshot.exec();
      snapshot.reset();
    }
  }
}

// A year of mining: 200,000 ledger rows over 400 days and 100,000 ticks over the last four
// weeks. `years` years hold that many times the ledger over that many times the days, and the
// ticks of as many months, each month's a month before the next.
void fill_mining(core::AppDb& db, int64_t years) {
  SQLite::Statement figure(db, "INSERT INTO mining_ledger VALUES (?1,?2,?3,?4,?5)");
  for (int64_t n = 0; n < 200000 * years; ++n) {
    figure.bind(1, FIRST_PILOT + n % PILOTS);
    figure.bind(2, day_before(n / 500));
    figure.bind(3, 1200 + n / PILOTS % ORE_TYPES);
    figure.bind(4, 30000142 + n / (PILOTS * ORE_TYPES));
    figure.bind(5, 1000 + n % 5000);
    figure.exec();
    figure.reset();
  }
  double now = base::unix_now();
  SQLite::Statement tick(db, "INSERT INTO mining_ticks VALUES (?1,?2,?3,30000142,?4,600)");
  for (int64_t n = 0; n < 100000 * years; ++n) {
    tick.bind(1, now - 600 * static_cast<double>(n / PILOTS % 4000) -
                     domain::MINING_MONTH_SECONDS * static_cast<double>(n / 100000));
    tick.bind(2, FIRST_PILOT + n % PILOTS);
    tick.bind(3, 1200 + n % ORE_TYPES);
    tick.bind(4, 100 + n % 300);
    tick.exec();
    tick.reset();
  }
  db.exec(fmt::format("INSERT INTO mining_checks SELECT DISTINCT character_id, {} FROM mining_ticks", now));
}

struct MoneyPage {
  const char* name;
  std::string (*render)();
  const char* content;  // shows when the page drew its figures
  bool mining = false;
};

const MoneyPage FLEET_OVERVIEW{"fleet overview",
                               [] { return app::render_fleet_overview({}, app::list_pilot_summaries); },
                               "<h2>Accounts</h2>"};
const MoneyPage FINANCES{"finances", [] { return app::render_finances_screen({}, app::list_pilot_summaries); },
                         "<h2>What you earned</h2>"};
const MoneyPage WALLET_TAB{
    "wallet tab",
    [] {
      return app::render_pilot_wallet_tab(
          {.screen_id = "character", .character_id = FIRST_PILOT, .tab = "wallet", .query = {}},
          app::list_pilot_summaries);
    },
    "<h3>30-day net</h3>"};
const MoneyPage MINING{"mining", [] { return app::render_mining_screen({}, app::list_pilot_summaries); },
                       "<h2>Ore</h2>", true};
const MoneyPage* const PAGES[] = {&FLEET_OVERVIEW, &FINANCES, &WALLET_TAB, &MINING};

void load_archive(const MoneyPage& page, int64_t years) {
  if (page.mining) {
    home().load(fmt::format("mining {}y", years), [years](core::AppDb& db) { fill_mining(db, years); });
  } else {
    home().load(fmt::format("wallets {}y", years), [years](core::AppDb& db) { fill_wallets(db, years); });
  }
}

// The milliseconds of every timed run of each page by how it was measured and the archive's
// years, for the table printed after the run: their median stands up to the other programs on
// a shared machine better than a mean.
std::map<std::string, std::vector<double>>& runs_ms() {
  static std::map<std::string, std::vector<double>> runs;
  return runs;
}
std::string measure_key(const MoneyPage& page, std::string_view how, int64_t years) {
  return fmt::format("{} {} {}y", page.name, how, years);
}

// The time of each run alone, so that the work between runs stays out of the figures; `run`
// says whether it did its work.
template <class Between, class Run>
void time_runs(benchmark::State& state, const std::string& key, Between between, Run run) {
  std::vector<double>& runs = runs_ms()[key];
  for (auto _ : state) {
    between();
    auto start = std::chrono::steady_clock::now();
    bool done = run();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    runs.push_back(seconds * 1000);
    if (!done) state.SkipWithError("the run did not do its work");
  }
}

uint64_t passes_made(const MoneyPage& page) {
  return page.mining ? app::mining_windows_made() : app::finance_passes_made();
}

// Renders the page after `between`, counting the passes over the archive the renders made
// themselves rather than found kept.
template <class Between>
void time_renders(benchmark::State& state, const MoneyPage& page, std::string_view how, int64_t years,
                  Between between) {
  uint64_t passes = 0;
  time_runs(state, measure_key(page, how, years), between, [&] {
    uint64_t before = passes_made(page);
    std::string body = page.render();
    passes += passes_made(page) - before;
    benchmark::DoNotOptimize(body);
    return body.find(page.content) != std::string::npos;
  });
  state.counters["passes_per_render"] =
      benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}

// One new journal entry or tick, written with no recomputation after it.
void add_to_archive(const MoneyPage& page) {
  static int64_t next = 2000000000;
  ++next;
  if (page.mining) {
    Home::sql(fmt::format("INSERT INTO mining_ticks VALUES ({}, {}, 1200, 30000142, 10, 600)", base::unix_now(),
                          FIRST_PILOT));
  } else {
    Home::sql(fmt::format("INSERT INTO journal VALUES ({}, {}, '{}', 'bounty_prizes', 15000.5, 1e9, NULL, NULL, '')",
                          next, FIRST_PILOT, stamp(0, next % 86400)));
  }
}

// Nothing new since the last render.
void render_warm(benchmark::State& state, const MoneyPage& page, int64_t years) {
  load_archive(page, years);
  (void)page.render();
  time_renders(state, page, "warm", years, [] {});
}

// The render that finds the archive changed and nothing recomputed since: it works the
// figures out itself, as every render did before they were kept.
void render_cold(benchmark::State& state, const MoneyPage& page, int64_t years) {
  load_archive(page, years);
  time_renders(state, page, "cold", years, [&] { add_to_archive(page); });
}

// The render that follows a sync which brought an hour's new entries or mining.
void render_after_sync(benchmark::State& state, const MoneyPage& page, int64_t years) {
  load_archive(page, years);
  home().serve_an_hour();
  time_renders(state, page, "after a sync", years, [&] {
    std::vector<std::string> notes = page.mining ? app::sync_mining_step() : app::sync_finances_step();
    if (!notes.empty()) state.SkipWithError(notes.front().c_str());
  });
}

// What the sync works out in its own job after its writes: the figures the three wallet
// screens share, or the mining window.
void recompute_after_sync(benchmark::State& state, const MoneyPage& page, int64_t years) {
  load_archive(page, years);
  time_runs(state, measure_key(page, "recomputed", years), [&] { add_to_archive(page); }, [&] {
    uint64_t before = passes_made(page);
    if (page.mining) {
      app::keep_mining_window(core::app_db_path(), app::utc_today());
    } else {
      app::keep_finance_screens_figures();
    }
    return passes_made(page) == before + 1;
  });
}

void register_page_benchmarks() {
  using Run = void (*)(benchmark::State&, const MoneyPage&, int64_t);
  struct Measure {
    const char* how;
    Run run;
    int iterations;  // 0: as many as the library wants
  };
  const Measure measures[] = {{"warm", render_warm, 0},
                              {"after a sync", render_after_sync, 8},
                              {"cold", render_cold, 6},
                              {"recomputed", recompute_after_sync, 6}};
  auto add = [](const MoneyPage& page, const Measure& measure, int64_t years) {
    // The three wallet screens share one recomputation.
    if (measure.run == recompute_after_sync && &page != &FLEET_OVERVIEW && &page != &MINING) return;
    auto* registered = benchmark::RegisterBenchmark(
        fmt::format("Money/{}/{}/{}y", page.name, measure.how, years).c_str(), measure.run, page, years);
    registered->Unit(benchmark::kMillisecond)->UseManualTime();
    if (measure.iterations > 0) registered->Iterations(measure.iterations);
  };
  // The renders whose two sizes make the ratio run as close together as the loading allows,
  // so that a shared machine's drift stays out of it; the rest runs on the size then loaded.
  const std::span<const Measure> paired = std::span(measures).first(2);
  const std::span<const Measure> rest = std::span(measures).subspan(2);
  const std::vector<const MoneyPage*> archives[] = {{&FLEET_OVERVIEW, &FINANCES, &WALLET_TAB}, {&MINING}};
  for (const std::vector<const MoneyPage*>& pages : archives) {
    const std::pair<int64_t, std::span<const Measure>> order[] = {{1, paired}, {2, paired}, {2, rest}, {1, rest}};
    for (auto [years, measured] : order) {
      for (const Measure& measure : measured) {
        for (const MoneyPage* page : pages) add(*page, measure, years);
      }
    }
  }
}

// Each page's median milliseconds by how it was measured, twice the archive against one year
// of it (a page flat in the archive's size shows about 1), and the recomputation after a sync
// against the cold render of the same year (which does what every render did before the
// figures were kept).
void print_table() {
  auto median = [](const MoneyPage& page, std::string_view how, int64_t years) -> std::optional<double> {
    auto found = runs_ms().find(measure_key(page, how, years));
    if (found == runs_ms().end() || found->second.empty()) return std::nullopt;
    std::vector<double> runs = found->second;
    auto middle = runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
  };
  auto ms = [](std::optional<double> value) { return value ? fmt::format("{:.2f}", *value) : std::string("-"); };
  auto ratio = [](std::optional<double> over, std::optional<double> under) {
    return over && under && *under > 0 ? fmt::format("{:.2f}", *over / *under) : std::string("-");
  };
  fmt::print("\n{:<16} {:<13} {:>10} {:>10} {:>8}\n", "page", "measured", "1y median", "2y median", "2y/1y");
  for (const MoneyPage* page : PAGES) {
    for (std::string_view how : {"warm", "after a sync", "cold", "recomputed"}) {
      auto one = median(*page, how, 1);
      auto two = median(*page, how, 2);
      if (!one && !two) continue;
      fmt::print("{:<16} {:<13} {:>10} {:>10} {:>8}\n", page->name, how, ms(one), ms(two), ratio(two, one));
    }
  }
  for (const MoneyPage* page : {&FLEET_OVERVIEW, &MINING}) {
    for (int64_t years : {1, 2}) {
      fmt::print("{} {}y: recomputed / cold render = {}\n", page->mining ? "mining window" : "finance figures", years,
                 ratio(median(*page, "recomputed", years), median(*page, "cold", years)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_page_benchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  print_table();
  benchmark::Shutdown();
  return 0;
}
