// One sell-mode Next of the trade ticket against a loopback ESI: the trader's orders, every
// page of 1,000 assets (10,000 and 50,000 items over 2,000 types at the hub), the names of
// the types held (from the universe database, as market types always are) and the window
// request, the price copied through a stand-in clipboard tool. The desktop's hotkey post
// waits 8 s for its answer; a Next has to come well inside that.
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/market/flip_scan.hpp"
#include "app/market/trade_ticket.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "support/fake_clipboard.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

using namespace brelvix;
using nlohmann::json;

constexpr int64_t PILOT = 2112000001;
constexpr int64_t JITA_STATION = 60003760;
constexpr int64_t FIRST_TYPE = 100000;
constexpr int64_t TYPES = 2000;
constexpr int64_t ITEMS_PER_PAGE = 1000;

struct Hangar : testing::LoopbackHome {
  testing::FakeClipboard clipboard;

  Hangar() {
    core::Character trader = testing::signed_in_pilot(PILOT, "Ana", testing::all_sso_scopes());
    trader.main = true;
    testing::write_pilots(home, {trader});
    fake.on("GET", fmt::format("/characters/{}/orders", PILOT), testing::json_answer("[]"));
    fake.on("POST", "/ui/openwindow/marketdetails", testing::FakeResponse{.status = 204});
    (void)testing::install_fixture_universe(core::universe_db_path());
    SQLite::Database universe(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    SQLite::Transaction adding(universe);
    SQLite::Statement insert(universe, "INSERT INTO market_types (id, name, group_id, volume) VALUES (?1, ?2, 18, 0.01)");
    for (int64_t t = 0; t < TYPES; ++t) {
      insert.bind(1, FIRST_TYPE + t);
      insert.bind(2, fmt::format("Item {}", FIRST_TYPE + t));
      insert.exec();
      insert.reset();
    }
    adding.commit();
    app::FlipScan scan;
    scan.trader_name = "Ana";
    for (int64_t t = 0; t < TYPES; ++t) scan.hub_prices[FIRST_TYPE + t] = {100, 120};
    app::lock_flip_scan().state.result = std::move(scan);
  }

  void hold(int64_t items) {
    std::vector<std::string> pages;
    for (int64_t first = 0; first < items; first += ITEMS_PER_PAGE) {
      json page = json::array();
      for (int64_t i = first; i < first + ITEMS_PER_PAGE; ++i) {
        page.push_back({{"item_id", 1'000'000'000'000 + i}, {"type_id", FIRST_TYPE + i % TYPES},
                        {"location_id", JITA_STATION}, {"location_flag", "Hangar"}, {"location_type", "station"},
                        {"quantity", 1 + i % 7}, {"is_singleton", false}});
      }
      pages.push_back(page.dump());
    }
    fake.on_pages("GET", fmt::format("/characters/{}/assets", PILOT), std::move(pages));
  }
};

Hangar& hangar() {
  static Hangar made;
  return made;
}

void SellModeNext(benchmark::State& state) {
  Hangar& h = hangar();
  h.hold(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    app::forget_trade_ticket();
    app::run_ticket_command("ticket.cycle_mode");
    state.ResumeTiming();
    app::TicketAnswer answer = app::run_ticket_command("ticket.next");
    state.PauseTiming();
    if (!answer.message.contains("Opened in Ana's client. price ") || h.fake.count("POST", "/universe/names") != 0) {
      state.SkipWithError(answer.message.c_str());
    }
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(state.range(0) / ITEMS_PER_PAGE);
}
BENCHMARK(SellModeNext)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
