#include "domain/market/market_order.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {

using nlohmann::json;

std::optional<MarketOrder> read_market_order(const json& element) {
  if (!element.is_object()) return std::nullopt;
  MarketOrder order;
  order.order_id = json_integer(element, "order_id").value_or(0);
  order.type_id = json_integer(element, "type_id").value_or(0);
  if (order.order_id == 0 || order.type_id == 0) return std::nullopt;
  if (const json* price = json_member(element, "price"); price && price->is_number()) {
    order.price = price->get<double>();
  }
  if (const json* buy = json_member(element, "is_buy_order"); buy && buy->is_boolean()) {
    order.is_buy_order = buy->get<bool>();
  }
  order.volume_remain = json_integer(element, "volume_remain").value_or(0);
  order.location_id = json_integer(element, "location_id").value_or(0);
  if (const json* issued = json_member(element, "issued"); issued && issued->is_string()) {
    order.issued = issued->get<std::string>();
  }
  return order;
}

std::vector<MarketOrder> read_market_orders(const json& body) {
  std::vector<MarketOrder> orders;
  if (!body.is_array()) return orders;
  orders.reserve(body.size());
  for (const json& element : body) {
    if (auto order = read_market_order(element)) orders.push_back(std::move(*order));
  }
  return orders;
}

}  // namespace brelvix::domain
