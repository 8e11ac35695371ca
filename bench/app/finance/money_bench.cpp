// The money feature at size, against zero-latency fakes of ESI and Fuzzwork: the finance sync
// of 10 pilots with 10,000 journal entries, 10,000 transactions and 30,000 assets each (into
// an empty archive, and again over a full one: time, requests, peak heap); one mining ledger
// check of 5,000 keys that all grew; Finances and the fleet overview over 300,000 journal
// entries and 150,000 transactions; Mining over 200,000 ledger rows and 100,000 ticks; PLEX
// invest over ten years of saw-tooth prices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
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
#include "app/finance/plex_screen.hpp"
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
      serve_wallet(pilot.character_id);
    }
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

// 300,000 journal entries and 150,000 transactions over a year, and a year of snapshots.
void fill_wallets(core::AppDb& db) {
  SQLite::Statement entry(db, "INSERT INTO journal VALUES (?1,?2,?3,?4,?5,?6,NULL,NULL,'')");
  for (int64_t n = 0; n < 300000; ++n) {
    entry.bind(1, n);
    entry.bind(2, FIRST_PILOT + n % PILOTS);
    entry.bind(3, stamp(n % 365, n));
    entry.bind(4, REF_TYPES[n % 7]);
    entry.bind(5, n % 3 ? 15000.5 : -2300.25);
    entry.bind(6, 1e9);
    entry.exec();
    entry.reset();
  }
  SQLite::Statement trade(db, "INSERT INTO transactions VALUES (?1,?2,?3,?4,?5,?6,?7,60003760,NULL)");
  for (int64_t n = 0; n < 150000; ++n) {
    trade.bind(1, n);
    trade.bind(2, FIRST_PILOT + n % PILOTS);
    trade.bind(3, stamp((150000 - n) * 365 / 150000, n));
    trade.bind(4, 34 + n % ASSET_TYPES);
    trade.bind(5, 1 + n % 50);
    trade.bind(6, 100.0 + (n % 7) * 10);
    trade.bind(7, (n / 2) % 2 == 0 ? 1 : 0);
    trade.exec();
    trade.reset();
  }
  SQLite::Statement snapshot(db, "INSERT INTO networth VALUES (?1,?2,1e9,5e8,2e7,1e7)");
  for (int64_t back = 0; back < 365; ++back) {
    for (int64_t p = 0; p < PILOTS; ++p) {
      snapshot.bind(1, day_before(back));
      snapshot.bind(2, FIRST_PILOT + p);
      snapshot.exec();
      snapshot.reset();
    }
  }
}

template <class Render>
void render(benchmark::State& state, const std::string& set, void (*fill)(core::AppDb&), Render draw,
            std::string_view expected) {
  home().load(set, fill);
  for (auto _ : state) {
    std::string body = draw();
    if (body.find(expected) == std::string::npos) state.SkipWithError("the page lacks its content");
    benchmark::DoNotOptimize(body);
  }
}

void BM_FinancesOver300kJournalEntries(benchmark::State& state) {
  render(state, "wallets", fill_wallets, [] { return app::render_finances_screen({}, app::list_pilot_summaries); },
         "<h2>What you earned</h2>");
}
void BM_FleetOverviewOver300kJournalEntries(benchmark::State& state) {
  render(state, "wallets", fill_wallets, [] { return app::render_fleet_overview({}, app::list_pilot_summaries); },
         "<h2>Accounts</h2>");
}
BENCHMARK(BM_FinancesOver300kJournalEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FleetOverviewOver300kJournalEntries)->Unit(benchmark::kMillisecond);

// 200,000 ledger rows over 400 days, and 100,000 ticks over the last 30 days.
void fill_mining(core::AppDb& db) {
  SQLite::Statement figure(db, "INSERT INTO mining_ledger VALUES (?1,?2,?3,?4,?5)");
  for (int64_t n = 0; n < 200000; ++n) {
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
  for (int64_t n = 0; n < 100000; ++n) {
    tick.bind(1, now - 600 * static_cast<double>(n / PILOTS % 4000));
    tick.bind(2, FIRST_PILOT + n % PILOTS);
    tick.bind(3, 1200 + n % ORE_TYPES);
    tick.bind(4, 100 + n % 300);
    tick.exec();
    tick.reset();
  }
  db.exec(fmt::format("INSERT INTO mining_checks SELECT DISTINCT character_id, {} FROM mining_ticks", now));
}

void BM_MiningOver200kLedgerRows(benchmark::State& state) {
  render(state, "mining", fill_mining, [] { return app::render_mining_screen({}, app::list_pilot_summaries); },
         "<h2>Ore</h2>");
}
BENCHMARK(BM_MiningOver200kLedgerRows)->Unit(benchmark::kMillisecond);

// Ten years of prices rising for 60 days and falling for 30, and a buy every tenth day.
void fill_plex(core::AppDb& db) {
  SQLite::Statement day(db, "INSERT INTO market_history (region_id, type_id, date, average) VALUES (19000001, 44992, ?1, ?2)");
  SQLite::Statement trade(db, "INSERT INTO transactions VALUES (?1,?2,?3,44992,?4,?5,?6,NULL,NULL)");
  for (int64_t back = 3649; back >= 0; --back) {
    int64_t phase = back % 90;
    double price = 2.5e6 + (phase < 60 ? phase * 10000.0 : (90 - phase) * 20000.0);
    day.bind(1, day_before(back));
    day.bind(2, price);
    day.exec();
    day.reset();
    if (back % 10 == 0) {
      trade.bind(1, 1000000 + back);
      trade.bind(2, FIRST_PILOT + back % PILOTS);
      trade.bind(3, stamp(back, 3600));
      trade.bind(4, 1 + back % 5);
      trade.bind(5, price);
      trade.bind(6, back % 30 == 0 ? 0 : 1);
      trade.exec();
      trade.reset();
    }
  }
}

void BM_PlexOverTenYears(benchmark::State& state) {
  render(state, "plex", fill_plex, [] { return app::render_plex_screen({}, app::list_pilot_summaries); },
         "chart tall");
}
BENCHMARK(BM_PlexOverTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
