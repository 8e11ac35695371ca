/*
 * Builds alert maps from two evaluations made elsewhere: the pilots' orders judged against the
 * hub's competition, and the staples' status. Keys are made of ids alone, so the same order or
 * staple keeps its key from run to run while prices and wording change.
 */
#include "app/market/market_alerts.hpp"

#include <fmt/format.h>

#include "app/market/market_marks.hpp"
#include "app/market/own_hub_orders.hpp"
#include "app/market/staples_evaluation.hpp"
#include "base/format.hpp"
#include "domain/market/market_marks.hpp"

namespace brelvix::app {

OrderAlerts check_order_alerts() {
  OrderAlerts result;
  auto collected = collect_own_hub_orders();
  if (!collected) return result;
  result.unchecked_pilots = std::move(collected->unchecked_pilots);
  // Loaded once, before the loop; the marks are text, hence the conversion of each order id below.
  const std::set<std::string> repriced =
      load_recent_marks(domain::ORDERS_MODIFIED_PREF, domain::ORDERS_MODIFIED_WINDOW);
  for (const OwnHubOrder& own : collected->orders) {
    if (repriced.contains(std::to_string(own.order.order_id))) continue;
    OrderStanding standing = judge_own_order(own.order, collected->competition);
    // No price to beat means nobody is ahead of this order, so it raises no alert.
    if (!standing.price_to_beat) continue;
    result.alerts[fmt::format("order:{}:{}", own.character_id, own.order.order_id)] = {
        fmt::format("{}: order {}", own.pilot_name, own.order.is_buy_order ? "outbid" : "undercut"),
        fmt::format("{}: beat it with {}", own.item_name, base::format_grouped_number(*standing.price_to_beat, 2))};
  }
  return result;
}

AlertMap check_staple_alerts() {
  AlertMap alerts;
  auto rows = evaluate_staples();
  if (!rows) return alerts;
  for (const domain::StapleRow& row : *rows) {
    // Staples with any other status are passed over, and the due ones carry the evaluation's
    // advice as their body.
    if (row.status != domain::STAPLE_DUE) continue;
    alerts[fmt::format("staple:{}", row.type_id)] = {fmt::format("Staple due: {}", row.name), row.advice};
  }
  return alerts;
}

}  // namespace brelvix::app
