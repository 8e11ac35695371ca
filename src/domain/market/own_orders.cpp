/*
 * Reads the pilots' own orders and adds them to a running tally for the staples. The tally reuses
 * the single-order reader but goes back to the raw element for the remaining units, which OwnOrder
 * doesn't carry. Calling it once per pilot with the same tally adds the lists up.
 */
#include "domain/market/own_orders.hpp"

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {

using nlohmann::json;

OwnOrder read_own_order(const json& element) {
  OwnOrder order;
  order.order_id = json_i64(element, "order_id");
  order.type_id = json_i64(element, "type_id");
  order.location_id = json_i64(element, "location_id");
  order.price = json_number(element, "price").value_or(0);
  const json* buy = json_member(element, "is_buy_order");
  order.is_buy_order = buy && buy->is_boolean() && buy->get<bool>();
  return order;
}

std::vector<OwnOrder> read_own_orders(const json& answer) {
  std::vector<OwnOrder> orders;
  if (!answer.is_array()) return orders;
  orders.reserve(answer.size());
  for (const json& element : answer) orders.push_back(read_own_order(element));
  return orders;
}

int64_t units_still_wanted(const json& element) {
  int64_t units = json_integer(element, "volume_remain").value_or(0);
  return units > 0 ? units : 0;
}

void tally_staple_orders(const json& answer, int64_t station_id, const std::unordered_set<int64_t>& staples,
                         StapleOrderTally& tally) {
  if (!answer.is_array()) return;
  for (const json& element : answer) {
    OwnOrder order = read_own_order(element);
    // Done before the staple test, since the ids are wanted for every order.
    tally.own_order_ids.insert(order.order_id);
    if (order.is_buy_order && order.location_id == station_id && staples.contains(order.type_id)) {
      // A staple's first matching order creates its entry at 0, so the entry exists even when no
      // units are still wanted.
      int64_t& units = tally.units_on_order[order.type_id];
      // Saturates, so extreme volumes stop at the limit instead of overflowing.
      units = base::saturating_add(units, units_still_wanted(element));
    }
  }
}

}  // namespace brelvix::domain
