#include "domain/market/market_order.hpp"

#include <limits>

#include <nlohmann/json.hpp>

namespace brelvix::domain {
namespace {

using nlohmann::json;

const json* member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// A JSON integer within the signed 64-bit range; anything else is none.
std::optional<int64_t> integer_member(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value->is_number_integer()) return value->get<int64_t>();
  return std::nullopt;
}

}  // namespace

std::optional<MarketOrder> read_market_order(const json& element) {
  if (!element.is_object()) return std::nullopt;
  MarketOrder order;
  order.order_id = integer_member(element, "order_id").value_or(0);
  order.type_id = integer_member(element, "type_id").value_or(0);
  if (order.order_id == 0 || order.type_id == 0) return std::nullopt;
  if (const json* price = member(element, "price"); price && price->is_number()) {
    order.price = price->get<double>();
  }
  if (const json* buy = member(element, "is_buy_order"); buy && buy->is_boolean()) {
    order.is_buy_order = buy->get<bool>();
  }
  order.volume_remain = integer_member(element, "volume_remain").value_or(0);
  order.location_id = integer_member(element, "location_id").value_or(0);
  if (const json* issued = member(element, "issued"); issued && issued->is_string()) {
    order.issued = issued->get<std::string>();
  }
  return order;
}

}  // namespace brelvix::domain
