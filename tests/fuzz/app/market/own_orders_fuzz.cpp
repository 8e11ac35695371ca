// Feeds one input to the own-order readers as a pilot's order list and to the staples
// preference reader as the stored document, and runs the staple advice over what was read.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/market/staples_actions.hpp"
#include "app/prefs/core_prefs.hpp"
#include "domain/market/market_order.hpp"
#include "domain/market/own_orders.hpp"
#include "domain/market/price_to_beat.hpp"
#include "domain/market/staple_advice.hpp"

using namespace brelvix;

namespace {

void run_orders(const nlohmann::json& body) {
  std::vector<domain::OwnOrder> orders = domain::read_own_orders(body);
  if (body.is_array() && orders.size() != body.size()) __builtin_trap();
  std::unordered_set<int64_t> staples;
  for (const domain::OwnOrder& order : orders) {
    staples.insert(order.type_id);
    (void)domain::price_to_beat(order.is_buy_order, order.price, order.price * 1.01, order.price * 0.99);
  }
  domain::StapleOrderTally tally;
  domain::tally_staple_orders(body, orders.empty() ? 0 : orders.front().location_id, staples, tally);
  for (const auto& [type_id, units] : tally.units_on_order) {
    if (units < 0) __builtin_trap();
  }
  if (body.is_array()) {
    for (const nlohmann::json& element : body) {
      if (domain::units_still_wanted(element) < 0) __builtin_trap();
    }
  }
  std::vector<domain::MarketOrder> book = domain::read_market_orders(body);
  for (int64_t type_id : staples) {
    domain::StapleMarket market;
    market.type_id = type_id;
    market.book = book;
    market.excluded = &tally.own_order_ids;
    market.history = domain::HistoryStats{};
    market.units_on_order = tally.units_on_order[type_id];
    market.station_id = orders.front().location_id;
    (void)domain::staple_advice(market);
  }
}

// Every staple the list shows is a key the ticket's id set holds; an add sets the decimal key
// and a remove takes it away again.
void run_staples(const nlohmann::json& stored) {
  std::set<int64_t> ids = app::collect_staple_type_ids(stored);
  for (const auto& [type_id, name] : app::staples_by_name(stored)) {
    if (!ids.contains(type_id)) __builtin_trap();
  }
  nlohmann::json updated = app::staples_update(stored, 34, "Tritanium", 1);
  if (!app::collect_staple_type_ids(updated).contains(34) || updated["34"]["name"] != "Tritanium") __builtin_trap();
  if (app::staples_update(updated, 34, std::nullopt, 2).contains("34")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (body.is_discarded()) return 0;
  run_orders(body);
  run_staples(body);
  return 0;
}
