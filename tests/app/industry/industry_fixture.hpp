// What the industry app tests share: a loopback home (every outside service on one
// fake), a clock at midday UTC of a new day for every test (so the process-wide Fuzzwork
// cache of one test is stale for the next), scan threads the test joins, empty scan states,
// the fixture universe and the signed-in pilot fixtures. /universe/names answers nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/market/joined_scan_threads.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/esi_outage.hpp"
#include "core/settings.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "domain/industry/invention_scan_state.hpp"
#include "domain/market/market_history.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fake_service.hpp"
#include "support/fixture_universe.hpp"
#include "support/loopback_home.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

using namespace testing::fixture;
using nlohmann::json;

// Midday of 2026-08-18 UTC, a week later for each test, beyond what any test moves its clock.
inline std::chrono::system_clock::time_point next_industry_test_day() {
  static std::atomic<int64_t> tests{0};
  return std::chrono::system_clock::time_point(std::chrono::seconds(1787054400 + 7 * 86400 * tests++));
}

inline void clear_scan_states() {
  *domain::lock_industry_scan_state() = domain::IndustryScanState{};
  *domain::lock_invention_scan_state() = domain::InventionScanState{};
}

using brelvix::testing::contains;

// What ESI answers while it is down: a read that gets it on every attempt puts ESI down, and
// fails with the sentence below.
inline testing::FakeResponse esi_unavailable() {
  return testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503);
}
inline constexpr std::string_view ESI_DOWN =
    "ESI can't be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
    "temporarily unavailable).";
inline constexpr std::string_view ESI_DOWN_HTML =
    "ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
    "temporarily unavailable).";

class IndustryTest : public ::testing::Test {
 protected:
  IndustryTest() {
    clear_scan_states();
    core::esi_outage_forget();
    fake_.on("POST", "/universe/names", testing::json_answer("[]"));
    EXPECT_TRUE(core::pref_put("trader_fees", json{{"broker_pct", 1}, {"sales_tax_pct", 4}}));
  }
  ~IndustryTest() override {
    threads_.join();
    clear_scan_states();
    core::esi_outage_forget();
  }

  // One read that finds ESI down, as a page's or a scan's would; `esi_answers` ends the wait.
  void put_esi_down() {
    fake_.on("GET", "/status", esi_unavailable());
    auto client = core::EsiClient::anonymous();
    ASSERT_TRUE(client);
    ASSERT_FALSE(client->get_json("/status"));
  }
  void esi_answers() {
    fake_.on("GET", "/status", testing::json_answer("{}"));
    clock_.advance(std::chrono::seconds(31));
    auto client = core::EsiClient::anonymous();
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->get_json("/status"));
  }

  void universe() { ASSERT_TRUE(testing::install_fixture_universe(core::universe_db_path())); }

  void universe_sql(const std::string& sql) {
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }

  void settings(const json& industry) { ASSERT_TRUE(core::pref_put("industry", industry)); }

  void esi_json(const std::string& path, const json& body, int status = 200) {
    fake_.on("GET", path, testing::json_answer(body.dump(), status));
  }

  // `days` days of history up to yesterday, each trading `volume` units at `average`.
  void history(int64_t type_id, double average, double volume, int days = 30, int64_t region = THE_FORGE) {
    json rows = json::array();
    std::string today = domain::today_utc_date();
    for (int back = days; back >= 1; --back) {
      rows.push_back({{"date", domain::date_days_before(today, back)}, {"average", average}, {"volume", volume},
                      {"highest", average}, {"lowest", average}, {"order_count", 10}});
    }
    fake_.on_query("GET", "/markets/" + std::to_string(region) + "/history", {{"type_id", std::to_string(type_id)}},
                   testing::json_answer(rows.dump()));
  }

  // A product, its materials and its blueprint sold at every station.
  void sell_everywhere(int64_t type_id, double price, double orders = 5) {
    fuzzwork_.set_aggregate(type_id, testing::fuzzwork_aggregate(price, orders, price * 0.9, orders));
  }

  size_t history_requests() { return fake_.count("GET", "/markets/10000002/history"); }

  testing::LoopbackHome loopback_;
  testing::TempHome& home_ = loopback_.home;
  testing::FakeService& fake_ = loopback_.fake;
  testing::FakeFuzzwork fuzzwork_{fake_};
  base::ManualClock clock_{next_industry_test_day()};
  base::ScopedClock installed_clock_{clock_};
  JoinedScanThreads threads_;
};

}  // namespace brelvix::app
