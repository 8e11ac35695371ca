// What the own-order and staples tests share: pilots signed in without a refresh, the fixture
// universe for item names, and the fake ESI's order lists and Jita books.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app_db.hpp"
#include "core/pilots/character.hpp"
#include "core/settings.hpp"
#include "core/sde/universe_db.hpp"
#include "market_fixture.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {

inline constexpr int64_t AVA = 2112000001;
inline constexpr int64_t BO = 2112000002;
inline constexpr int64_t CY = 2112000003;
inline constexpr int64_t JITA_STATION = testing::fixture::JITA_STATION;
inline constexpr int64_t PERIMETER_STATION = 60000004;

class OwnOrdersTest : public MarketTest {
 protected:
  OwnOrdersTest() { EXPECT_TRUE(testing::install_fixture_universe(core::universe_db_path())); }

  static core::Character pilot(int64_t id, std::string name, bool main = false, bool needs_relogin = false) {
    core::Character character = testing::signed_in_pilot(id, std::move(name), testing::all_sso_scopes());
    character.main = main;
    character.needs_relogin = needs_relogin;
    return character;
  }
  void sign_in(const std::vector<core::Character>& pilots) { testing::write_pilots(home_, pilots); }

  // An element of a pilot's order list.
  static nlohmann::json own(int64_t order_id, int64_t type_id, double price, bool is_buy,
                            int64_t location_id = JITA_STATION, nlohmann::json volume_remain = 10) {
    return {{"order_id", order_id},         {"type_id", type_id},         {"price", price},
            {"is_buy_order", is_buy},       {"location_id", location_id}, {"volume_remain", volume_remain},
            {"volume_total", 10},           {"region_id", 10000002},      {"issued", "2026-08-18T10:00:00Z"},
            {"duration", 90},               {"range", "station"}};
  }
  // An element of the region's book.
  static nlohmann::json listed(int64_t order_id, int64_t type_id, double price, bool is_buy,
                               int64_t location_id = JITA_STATION) {
    return {{"order_id", order_id},   {"type_id", type_id},         {"price", price},
            {"is_buy_order", is_buy}, {"location_id", location_id}, {"volume_remain", 100},
            {"issued", "2026-08-01T10:00:00Z"}};
  }
  void serve_orders(int64_t character_id, const nlohmann::json& list) {
    fake_.on("GET", fmt::format("/characters/{}/orders", character_id), testing::json_answer(list.dump()));
  }
  void serve_book(int64_t type_id, const nlohmann::json& orders) {
    fake_.on_query("GET", "/markets/10000002/orders", {{"type_id", std::to_string(type_id)}},
                   testing::json_answer(orders.dump()));
  }
  void app_sql(const std::string& sql) {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    db->exec(sql);
  }
};

// Staples priced without fees, and every type without market history unless the test serves
// one.
class StaplesTest : public OwnOrdersTest {
 protected:
  StaplesTest() {
    EXPECT_TRUE(core::pref_put("trader_fees", nlohmann::json{{"broker_pct", 0}, {"sales_tax_pct", 0}}));
    fake_.on("GET", "/markets/10000002/history", testing::json_answer(R"({"error":"none"})", 404));
  }
  // One day of trade in the window: a thirtieth of `volume` a day.
  void serve_history(int64_t type_id, double volume) {
    nlohmann::json day = {{"date", "2026-08-17"}, {"average", 110}, {"volume", volume}, {"highest", 120},
                          {"lowest", 100},        {"order_count", 50}};
    fake_.on_query("GET", "/markets/10000002/history", {{"type_id", std::to_string(type_id)}},
                   testing::json_answer(nlohmann::json::array({day}).dump()));
  }
  // One of Ava's wallet transactions.
  void transaction(const char* date, int64_t type_id, int64_t quantity, double price, bool is_buy) {
    app_sql(fmt::format("INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, unit_price, "
                        "is_buy) VALUES ({}, {}, '{}', {}, {}, {}, {})",
                        ++transactions_, AVA, date, type_id, quantity, price, is_buy ? 1 : 0));
  }

 private:
  int64_t transactions_ = 0;
};

// The table row of one order, from `<tr data-key="{id}"` to its `</tr>`; empty when absent.
inline std::string row_of(const std::string& html, int64_t order_id) {
  size_t at = html.find(fmt::format(R"(<tr data-key="{}")", order_id));
  if (at == std::string::npos) return {};
  return html.substr(at, html.find("</tr>", at) + 5 - at);
}

}  // namespace brelvix::app
