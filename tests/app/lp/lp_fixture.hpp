// What the LP tests share: the market tests' loopback home and clock, the fixture universe,
// the trader's fees, pilots with the loyalty scope and a store of Caldari Navy's in the fake's
// answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/lp/lp_scan.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/fuzzwork_hours.hpp"
#include "app/market/market_fixture.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/market/market_history.hpp"
#include "core/settings.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {

namespace fixture = testing::fixture;

inline core::Character lp_pilot(int64_t id, std::string name) {
  return testing::signed_in_pilot(id, std::move(name), {std::string(LP_LOYALTY_SCOPE)});
}

class LpTest : public MarketTest {
 protected:
  LpTest() {
    // Three days past every earlier test: one may move its clock two days on.
    clock_.advance(past_earlier_fuzzwork_answers() * 72);
    *lock_lp_scan_state() = {};
    EXPECT_TRUE(testing::install_fixture_universe(core::universe_db_path()));
    EXPECT_TRUE(core::pref_put("trader_fees", nlohmann::json{{"broker_pct", 3}, {"sales_tax_pct", 7.5}}));
    fake_.on("GET", "/universe/factions",
             testing::json_answer(R"([{"faction_id":500001,"name":"Caldari State"},{"faction_id":500010,"name":"Guristas Pirates"}])"));
    corporation(fixture::CALDARI_NAVY, "Caldari Navy", 500010);  // the agents say Caldari State
  }
  ~LpTest() override {
    threads_.join();
    *lock_lp_scan_state() = {};
  }

  void corporation(int64_t id, const std::string& name, int64_t faction_id) {
    fake_.on("GET", fmt::format("/corporations/{}", id),
             testing::json_answer(nlohmann::json{{"name", name}, {"faction_id", faction_id}}.dump()));
  }
  void store(int64_t corporation_id, const nlohmann::json& offers, int status = 200) {
    fake_.on("GET", fmt::format("/loyalty/stores/{}/offers", corporation_id),
             testing::json_answer(offers.dump(), status));
  }
  void points(int64_t character_id, const nlohmann::json& balances) {
    fake_.on("GET", fmt::format("/characters/{}/loyalty/points", character_id), testing::json_answer(balances.dump()));
  }
  // Thirty days of `volume` units a day at `price` before the clock's day.
  void sales(int64_t type_id, double volume, double price) {
    nlohmann::json days = nlohmann::json::array();
    const std::string today = domain::today_utc_date();
    for (int32_t day = 1; day <= 30; ++day) {
      days.push_back({{"date", domain::date_days_before(today, day)}, {"average", price}, {"highest", price},
                      {"lowest", price}, {"order_count", 10}, {"volume", volume}});
    }
    fake_.on_query("GET", "/markets/10000002/history", {{"type_id", std::to_string(type_id)}},
                   testing::json_answer(days.dump()));
  }
  size_t asked(const std::string& path) const { return fake_.count("GET", path); }

  testing::FakeFuzzwork fuzzwork_{fake_};
};

}  // namespace brelvix::app
