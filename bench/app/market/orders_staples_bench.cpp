// The pilots' own orders and the staples against a loopback ESI: the My orders render and the
// order alerts for 5 pilots with 100 orders each over 150 types whose books run to 1 to 3
// pages, with nothing cached (cold) and with the books and names in the response cache
// (warm); and the evaluation of 50 staples once their books and histories are cached.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/market/market_alerts.hpp"
#include "app/market/my_orders_tab.hpp"
#include "app/market/staples_evaluation.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"

namespace {

using namespace brelvix;
using nlohmann::json;

// Five pilots with 100 orders each make 500 orders over 150 types, so the first two pilots alone
// already reach every type. The cold check relies on this: it expects the book of each of the 150
// types to be fetched, so PILOTS × ORDERS_PER_PILOT must not drop below TYPES.
constexpr int64_t PILOTS = 5;
constexpr int64_t ORDERS_PER_PILOT = 100;
constexpr int64_t TYPES = 150;
constexpr int64_t FIRST_TYPE = 100000;
// Staples take every third type from FIRST_TYPE, the last at offset 49 × 3 = 147, so STAPLES × 3
// must stay within TYPES or a staple would have no book or history to answer for it.
constexpr int64_t STAPLES = 50;
constexpr int64_t ORDERS_PER_PAGE = 200;
constexpr int64_t JITA_STATION = 60003760;

// Serves both a pilot's own orders and the listings of a book, so the two agree on station and
// fields and differ only in id, type, price and side.
json book_order(int64_t order_id, int64_t type_id, double price, bool is_buy) {
  return {{"order_id", order_id}, {"type_id", type_id},           {"price", price},
          {"is_buy_order", is_buy}, {"location_id", JITA_STATION}, {"volume_remain", 100},
          {"issued", "2026-08-01T10:00:00Z"}};
}

// Every benchmark here shares this one home, its routes and its cache. The constructor registers
// all answers up front, and after that only the cache and the request log change between runs.
struct Hub : testing::LoopbackHome {
  // Sum of the book pages over all types: 50 types each with 1, 2 and 3 pages give 50 + 100 + 150
  // = 300 requests when nothing is cached.
  size_t book_requests_per_run = 0;

  Hub() {
    (void)testing::install_fixture_universe(core::universe_db_path());
    std::vector<core::Character> pilots;
    int64_t order_id = 1;
    for (int64_t p = 0; p < PILOTS; ++p) {
      core::Character pilot =
          testing::signed_in_pilot(2112000001 + p, fmt::format("Pilot {}", p), testing::all_sso_scopes());
      // Exactly one pilot, the first, is marked main.
      pilot.main = p == 0;
      pilots.push_back(pilot);
      json orders = json::array();
      for (int64_t i = 0; i < ORDERS_PER_PILOT; ++i) {
        // Each pilot carries on where the last one stopped and wraps at TYPES: pilot 1's order 60
        // lands on (100 + 60) % 150 = 10, type 100010. Several pilots therefore hold orders in the
        // same type.
        int64_t type_id = FIRST_TYPE + (p * ORDERS_PER_PILOT + i) % TYPES;
        orders.push_back(book_order(order_id++, type_id, 100 + i, i % 2 == 0));
      }
      fake.on("GET", fmt::format("/characters/{}/orders", pilot.character_id), testing::json_answer(orders.dump()));
    }
    testing::write_pilots(home, pilots);
    for (int64_t t = 0; t < TYPES; ++t) {
      int64_t type_id = FIRST_TYPE + t;
      std::vector<std::string> pages;
      // The page count follows the type's offset: offset 0 has one page, 1 has two, 2 has three,
      // then it repeats. Staples sit at multiples of 3, so their books are all one page long.
      for (int64_t page = 0; page <= t % 3; ++page) {
        json listing = json::array();
        for (int64_t i = 0; i < ORDERS_PER_PAGE; ++i) {
          // The ids stay unique because a type uses at most 2 × 200 + 199 = 599 of its block of
          // 1000, and they start far above the pilots' own ids of 1 to 500. Sells run from 151 and
          // buys up to 248, so the pilots' buys (100 to 198) all lie below the best buy, and their
          // sells from 153 up lie above the best sell.
          listing.push_back(book_order(10'000'000 + type_id * 1000 + page * ORDERS_PER_PAGE + i, type_id,
                                       i % 2 ? 150.0 + i : 50.0 + i, i % 2 == 0));
        }
        pages.push_back(listing.dump());
      }
      book_requests_per_run += pages.size();
      fake.on_pages("GET", "/markets/10000002/orders", pages, {{"type_id", std::to_string(type_id)}});
      json history = json::array();
      for (int day = 1; day <= 30; ++day) {
        history.push_back({{"date", fmt::format("2026-{:02}-{:02}", day <= 12 ? 8 : 7, day <= 12 ? day : day + 7)},
                           {"average", 120},
                           {"volume", 5000},
                           {"highest", 150},
                           {"lowest", 100},
                           {"order_count", 40}});
      }
      fake.on_query("GET", "/markets/10000002/history", {{"type_id", std::to_string(type_id)}},
                    testing::json_answer(history.dump()));
    }
    // The answer is built from the ids in the request body, so any set or batch of ids gets a name
    // for each.
    fake.on_request("POST", "/universe/names", [](const testing::ReceivedRequest& request) {
      json names = json::array();
      for (const json& id : json::parse(request.body)) {
        names.push_back({{"id", id}, {"name", fmt::format("Item {}", id.get<int64_t>())}, {"category", "inventory_type"}});
      }
      return testing::json_answer(names.dump());
    });
    json staples = json::object();
    for (int64_t s = 0; s < STAPLES; ++s) {
      staples[std::to_string(FIRST_TYPE + s * 3)] = {{"name", fmt::format("Staple {}", s)}, {"added", 1}};
    }
    (void)core::pref_put("staples", staples);
    (void)core::pref_put("trader_fees", json{{"broker_pct", 1.5}, {"sales_tax_pct", 3.375}});
  }

  // Nothing of the books and names kept between runs.
  void forget_cache() {
    std::filesystem::remove(home.data() / "static_cache.db");
    // SQLite's write-ahead files go with the database, as they can hold committed rows and must
    // not be left beside a new file of the same name. Removing a file that does not exist is no
    // error, so the first run works too.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::remove(home.data() / (std::string("static_cache.db") + suffix));
    }
  }
};

// Built on the first call and kept for the whole process, so the setup happens once and before any
// timed loop.
Hub& hub() {
  static Hub made;
  return made;
}

// Empties the cache and the request log before each run with the clock stopped, so that every
// iteration pays for all its fetches and the count afterwards belongs to that run alone.
template <class Run>
void cold(benchmark::State& state, Run run) {
  Hub& h = hub();
  for (auto _ : state) {
    state.PauseTiming();
    h.forget_cache();
    h.fake.clear_requests();
    state.ResumeTiming();
    run(state);
    state.PauseTiming();
    // The count must match exactly: a page left out or a page fetched twice both fail the
    // benchmark.
    if (h.fake.count("GET", "/markets/10000002/orders") != h.book_requests_per_run) {
      state.SkipWithError("a book page was not fetched");
    }
    state.ResumeTiming();
  }
}

// The first, untimed run fills the cache, whatever an earlier benchmark left there. The log is
// cleared only after it, so the single check at the end covers all the timed runs together.
template <class Run>
void warm(benchmark::State& state, Run run) {
  Hub& h = hub();
  run(state);
  h.fake.clear_requests();
  for (auto _ : state) run(state);
  if (h.fake.count("GET", "/markets/10000002/orders") != 0) state.SkipWithError("a warm run fetched a book");
}

// The row check keeps an empty or failed page from passing as a fast render. It sits inside the
// timed part, as does the one in check_alerts.
void render_tab(benchmark::State& state) {
  std::string body = app::render_my_orders_tab();
  if (body.find("<tr data-key=") == std::string::npos) state.SkipWithError("no order rows");
  benchmark::DoNotOptimize(body);
}

void check_alerts(benchmark::State& state) {
  app::OrderAlerts alerts = app::check_order_alerts();
  if (alerts.alerts.empty()) state.SkipWithError("no alerts");
  benchmark::DoNotOptimize(alerts);
}

void BM_MyOrdersRenderCold(benchmark::State& state) { cold(state, render_tab); }
void BM_MyOrdersRenderWarm(benchmark::State& state) { warm(state, render_tab); }
void BM_CheckOrderAlertsCold(benchmark::State& state) { cold(state, check_alerts); }
void BM_CheckOrderAlertsWarm(benchmark::State& state) { warm(state, check_alerts); }
// The cold runs are fixed at five iterations, each fetching all 300 book pages again; the warm
// ones leave the number to the library.
BENCHMARK(BM_MyOrdersRenderCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MyOrdersRenderWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOrderAlertsCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckOrderAlertsWarm)->Unit(benchmark::kMillisecond);

// The untimed first evaluation fetches the books and histories and proves that all 50 staples come
// back. If it fails, the skip keeps the loop below from running.
void BM_EvaluateStaplesWarm(benchmark::State& state) {
  auto first = app::evaluate_staples();
  if (!first || first->size() != STAPLES) state.SkipWithError("not every staple was evaluated");
  for (auto _ : state) benchmark::DoNotOptimize(app::evaluate_staples());
}
BENCHMARK(BM_EvaluateStaplesWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
