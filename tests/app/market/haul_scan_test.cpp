// Whole hauling scans on the fixture universe against the fake ESI and Fuzzwork: the wait for
// the flip scan's history, which items are priced, the hubs skipped and the slot's states.
#include "app/market/haul_scan.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

#include "base/format.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "fuzzwork_hours.hpp"
#include "market_fixture.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {
namespace {

namespace fixture = testing::fixture;
using nlohmann::json;
using testing::fuzzwork_aggregate;
using testing::json_answer;
using namespace std::chrono_literals;

constexpr const char* NO_HISTORY = "No Jita market history cached yet. Run the Flip finder scan first.";

// `volume` units a day at `average` for 30 days.
json steady_days(double volume, double average) {
  json days = json::array();
  for (int i = 0; i < 30; ++i) days.push_back({{"date", "2026-08-01"}, {"volume", volume}, {"average", average}});
  return days;
}

// The manual clock with each sleep seen first, so a test can read the scan's status as it waits.
class WatchedClock final : public base::Clock {
 public:
  explicit WatchedClock(std::chrono::system_clock::time_point start) : inner_(start) {}
  std::chrono::system_clock::time_point now() override { return inner_.now(); }
  std::chrono::steady_clock::time_point monotonic_now() override { return inner_.monotonic_now(); }
  void sleep_for(std::chrono::nanoseconds duration) override {
    if (duration == HAUL_HISTORY_POLL) {
      std::lock_guard lock(mutex_);
      waits_.push_back(lock_haul_scan().state.status);
    }
    inner_.sleep_for(duration);
  }
  void advance(std::chrono::nanoseconds duration) { inner_.advance(duration); }
  // The scan's status at each poll of the history.
  std::vector<std::string> waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }

 private:
  base::ManualClock inner_;
  std::mutex mutex_;
  std::vector<std::string> waits_;
};

class HaulScanTest : public MarketTest {
 protected:
  HaulScanTest() {
    watched_.advance(past_earlier_fuzzwork_answers());
    lock_haul_scan().state = HaulScanState{};
    EXPECT_TRUE(testing::install_fixture_universe(core::universe_db_path()));
    EXPECT_TRUE(core::pref_put("trader_fees", json{{"broker_pct", 3}, {"sales_tax_pct", 7.5}}));
    // No courier cost, so one item pays the same from every hub.
    EXPECT_TRUE(core::pref_put("industry", json{{"per_jump", 0}}));
    fake_.on("GET", "/universe/types/587", json_answer(R"({"type_id":587,"packaged_volume":2500})"));
  }
  ~HaulScanTest() override {
    // Before the watched clock goes: a scan thread may still be sleeping on it.
    threads_.join();
    lock_haul_scan().state = HaulScanState{};
  }

  void cache_history(int64_t type_id, const json& days) {
    ASSERT_TRUE(core::ttl_put(cache_, fmt::format("history:{}", type_id), days, 3600));
  }
  // Jita sells and buys above what every other hub asks.
  void market(int64_t type_id, double home_sell, double home_buy, double source_ask, double source_orders = 10) {
    fuzzwork_.set_aggregate(type_id, fuzzwork_aggregate(source_ask, source_orders, source_ask * 0.5, 10));
    fuzzwork_.set_aggregate(fixture::JITA_STATION, type_id, fuzzwork_aggregate(home_sell, 10, home_buy, 10));
  }
  // Rifter, Pyerite, Morphite and Tritanium pay; Mexallon trades too little, Isogen has no price.
  void busy_jita() {
    cache_history(fixture::TRITANIUM, steady_days(1000, 5));
    cache_history(fixture::PYERITE, steady_days(1000, 10));
    cache_history(fixture::RIFTER, steady_days(100, 500000));
    cache_history(fixture::MEXALLON, steady_days(4.9, 50));
    cache_history(fixture::ISOGEN, steady_days(1000, 0));
    cache_history(fixture::MORPHITE, steady_days(1000, 5));  // as busy as Tritanium, keyed first
    market(fixture::TRITANIUM, 6, 5.5, 4);
    market(fixture::MORPHITE, 6, 5.5, 4);
    market(fixture::PYERITE, 12, 11, 8);
    market(fixture::RIFTER, 600000, 550000, 400000);
    market(fixture::MEXALLON, 60, 55, 40);
    market(fixture::ISOGEN, 60, 55, 40);
  }
  std::vector<int64_t> types_asked_at(int64_t station) {
    std::vector<int64_t> types;
    for (const testing::FuzzworkQuery& query : fuzzwork_.queries()) {
      if (query.station == std::to_string(station)) types.insert(types.end(), query.types.begin(), query.types.end());
    }
    return types;
  }
  void run_in_slot() {
    start_haul_scan();
    threads_.join();
  }

  WatchedClock watched_{std::chrono::system_clock::time_point(TEST_NOW)};
  base::ScopedClock watched_installed_{watched_};
  testing::FakeFuzzwork fuzzwork_{fake_};
  core::StaticCacheDb cache_ = core::open_static_cache();
};

TEST_F(HaulScanTest, WithoutAPilotOrHistoryTheRunFailsAtOnce) {
  EXPECT_EQ(run_haul_scan().error(), NO_HISTORY);
  EXPECT_EQ(threads_.started(), 0u);  // no flip scan
  EXPECT_TRUE(watched_.waits().empty());
  EXPECT_TRUE(fuzzwork_.queries().empty());
}

TEST_F(HaulScanTest, WithAPilotItStartsTheFlipScanOnceAndWaitsOutTheLimit) {
  testing::write_pilots(home_, {testing::signed_in_pilot(9001, "Ana", testing::all_sso_scopes())});
  EXPECT_EQ(run_haul_scan().error(), NO_HISTORY);
  std::vector<std::string> waits = watched_.waits();
  EXPECT_EQ(waits.size(), HAUL_HISTORY_WAIT_LIMIT / HAUL_HISTORY_POLL);
  EXPECT_EQ(waits.front(), "Waiting for the Flip finder scan to cache Jita market history…");
  threads_.join();
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/orders"), 1u);  // the flip scan ran once
}

TEST_F(HaulScanTest, HistoryThatTurnsUpEndsTheWait) {
  testing::write_pilots(home_, {testing::signed_in_pilot(9001, "Ana", testing::all_sso_scopes())});
  busy_jita();
  SQLite::Database db(cache_.path().string(), SQLite::OPEN_READWRITE);
  db.exec("CREATE TEMP TABLE held AS SELECT * FROM ttl; DELETE FROM ttl");
  // The flip scan's thread starts before the first wait: the history arrives with it.
  threads_.on_start([&] { db.exec("INSERT INTO ttl SELECT * FROM held"); });
  auto scan = run_haul_scan();
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_EQ(watched_.waits().size(), 1u);
  EXPECT_EQ(scan->priced_count, 4u);
}

TEST_F(HaulScanTest, PricesTheBusiestItemsAtTheOtherHubsByProfitThenHubThenItem) {
  busy_jita();
  auto scan = run_haul_scan();
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_EQ(scan->hub, domain::TRADE_HUBS[0]);
  EXPECT_TRUE(scan->skipped.empty());
  EXPECT_EQ(scan->priced_count, 4u);
  EXPECT_DOUBLE_EQ(scan->taken_at, base::unix_now());
  // Too quiet and unpriced items are not asked for.
  std::vector<int64_t> asked = types_asked_at(fixture::JITA_STATION);
  EXPECT_EQ(std::set<int64_t>(asked.begin(), asked.end()),
            (std::set<int64_t>{fixture::RIFTER, fixture::PYERITE, fixture::MORPHITE, fixture::TRITANIUM}));

  // By profit; ties in hub order, then in item order (by ISK a day, ties in the cache's key order).
  std::vector<std::string> order;
  for (const HaulLine& line : scan->lines) order.push_back(fmt::format("{} from {}", line.row.name, line.source.name));
  const std::vector<std::string> want = {
      "Rifter from Amarr",    "Rifter from Dodixie",    "Rifter from Rens",     "Rifter from Hek",
      "Pyerite from Amarr",   "Pyerite from Dodixie",   "Pyerite from Rens",    "Pyerite from Hek",
      "Morphite from Amarr",  "Tritanium from Amarr",   "Morphite from Dodixie", "Tritanium from Dodixie",
      "Morphite from Rens",   "Tritanium from Rens",    "Morphite from Hek",    "Tritanium from Hek"};
  EXPECT_EQ(order, want);

  // The Rifter at 400,000 from 1,000 listed, sold into Jita's 550,000 buy: 10 a day, packaged.
  const HaulLine& rifter = scan->lines.front();
  EXPECT_EQ(rifter.route_jumps, 3);  // Amarr, Niarja, Perimeter, Jita
  EXPECT_EQ(rifter.row.buy_price, 400000);
  EXPECT_EQ(rifter.row.sell_price, 550000);
  EXPECT_FALSE(rifter.row.list);
  EXPECT_EQ(rifter.row.units, 10);
  EXPECT_EQ(rifter.row.volume_m3, 25000);
  EXPECT_DOUBLE_EQ(rifter.row.profit_per_unit, 550000 * 0.925 - 400000);
  EXPECT_EQ(scan->lines[7].route_jumps, 2);  // Hek, Perimeter, Jita

  ASSERT_TRUE(run_haul_scan());
  EXPECT_EQ(fake_.count("GET", "/universe/types/587"), 1u);
}

TEST_F(HaulScanTest, AtMostAThousandItemsArePricedTheBusiestFirst) {
  SQLite::Database db(cache_.path().string(), SQLite::OPEN_READWRITE);
  SQLite::Transaction transaction(db);
  SQLite::Statement insert(db, "INSERT INTO ttl VALUES (?1, ?2, 0)");
  // Type 100000 + i trades 10 a day at 1 + i: the busiest are the highest ids.
  for (int i = 0; i < 1003; ++i) {
    insert.reset();
    insert.bind(1, fmt::format("history:{}", 100000 + i));
    insert.bind(2, steady_days(10, 1 + i).dump());
    insert.exec();
  }
  transaction.commit();
  auto scan = run_haul_scan();
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_EQ(scan->priced_count, HAUL_MAX_ITEMS);
  std::vector<int64_t> asked = types_asked_at(fixture::JITA_STATION);
  EXPECT_EQ(std::set<int64_t>(asked.begin(), asked.end()).size(), HAUL_MAX_ITEMS);
  EXPECT_EQ(*std::ranges::min_element(asked), 100003);
  EXPECT_TRUE(scan->lines.empty());  // Fuzzwork knows none of them
}

TEST_F(HaulScanTest, HubsWithoutARouteOrAFuzzworkAnswerAreNamedAndTheOthersPriced) {
  busy_jita();
  {
    // Hek loses its gates; Rens keeps a high-security way in.
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    SQLite::Statement drop(db, "DELETE FROM gates WHERE a = ?1 OR b = ?1");
    drop.bind(1, fixture::HEK);
    drop.exec();
    SQLite::Statement add(db, "INSERT INTO gates VALUES (?1, ?2), (?2, ?1)");
    add.bind(1, fixture::PERIMETER);
    add.bind(2, fixture::RENS);
    add.exec();
  }
  fuzzwork_.fail_station(fixture::RENS_STATION);
  auto scan = run_haul_scan();
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_EQ(scan->skipped, (std::vector<std::string>{"Rens (Fuzzwork didn't answer)", "Hek (no high-sec route)"}));
  std::set<std::string_view> sources;
  for (const HaulLine& line : scan->lines) sources.insert(line.source.name);
  EXPECT_EQ(sources, (std::set<std::string_view>{"Amarr", "Dodixie"}));
  EXPECT_TRUE(types_asked_at(fixture::HEK_STATION).empty());
}

TEST_F(HaulScanTest, AFailedRunKeepsTheLastResultAndShowsItsError) {
  busy_jita();
  run_in_slot();
  ASSERT_TRUE(lock_haul_scan().state.result);
  EXPECT_EQ(lock_haul_scan().state.result->lines.size(), 16u);

  fuzzwork_.fail_station(fixture::JITA_STATION);
  watched_.advance(std::chrono::seconds(301));  // past Fuzzwork's freshness
  run_in_slot();
  LockedHaulScan slot = lock_haul_scan();
  EXPECT_FALSE(slot.state.running);
  EXPECT_EQ(slot.state.error, "Fuzzwork didn't answer. Try again in a minute.");
  EXPECT_TRUE(slot.state.status.empty());
  ASSERT_TRUE(slot.state.result);
  EXPECT_EQ(slot.state.result->lines.size(), 16u);
}

TEST_F(HaulScanTest, AStartWhileRunningDoesNothingAndAThreadThatCantStartLeavesItsError) {
  lock_haul_scan().state.running = true;
  start_haul_scan();
  EXPECT_EQ(threads_.started(), 0u);
  lock_haul_scan().state = HaulScanState{false, "", "an old failure", HaulScan{}};

  threads_.refuse_next(1);
  start_haul_scan();
  LockedHaulScan slot = lock_haul_scan();
  EXPECT_FALSE(slot.state.running);
  EXPECT_EQ(slot.state.error, HAUL_SCAN_STOPPED);
  EXPECT_TRUE(slot.state.status.empty());
  EXPECT_TRUE(slot.state.result);
}

}  // namespace
}  // namespace brelvix::app
