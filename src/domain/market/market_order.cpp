/*
 * Reads market orders through one template, so that orders from nlohmann and simdjson documents
 * follow the same rules. JsonAccess hides the difference between the two libraries, and the public
 * overloads only choose the element type. The list reader runs each element through the nlohmann
 * overload and keeps those that read.
 */
#include "domain/market/market_order.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"

namespace brelvix::domain {

using nlohmann::json;

namespace {

template <class Value>
std::optional<MarketOrder> read_order(const Value& element) {
  using Access = JsonAccess<Value>;
  // Starts from the defaults, so a member that never appears ends up like a mistyped one.
  MarketOrder order;
  // Every member met is assigned, a mistyped one its default, so of a key named twice the
  // last counts whichever reader met it.
  bool object = Access::each_member(element, [&order](std::string_view key, const Value& value) {
    // Unknown keys fall through all branches and are ignored.
    if (key == "order_id") {
      order.order_id = Access::integer(value).value_or(0);
    } else if (key == "type_id") {
      order.type_id = Access::integer(value).value_or(0);
    } else if (key == "price") {
      order.price = Access::number(value).value_or(0);
    } else if (key == "is_buy_order") {
      order.is_buy_order = Access::boolean(value).value_or(false);
    } else if (key == "volume_remain") {
      order.volume_remain = Access::integer(value).value_or(0);
    } else if (key == "location_id") {
      order.location_id = Access::integer(value).value_or(0);
    } else if (key == "issued") {
      std::optional<std::string_view> issued = Access::text(value);
      // The view points into the parsed document, so the text is copied for the order to outlive
      // it.
      order.issued = issued ? std::optional<std::string>(*issued) : std::nullopt;
    }
  });
  // Checked only after all members are read, because a later duplicate key can still change an id.
  if (!object || order.order_id == 0 || order.type_id == 0) return std::nullopt;
  return order;
}

}  // namespace

std::optional<MarketOrder> read_market_order(const json& element) { return read_order(element); }

std::optional<MarketOrder> read_market_order(const simdjson::dom::element& element) { return read_order(element); }

std::vector<MarketOrder> read_market_orders(const json& body) {
  std::vector<MarketOrder> orders;
  if (!body.is_array()) return orders;
  orders.reserve(body.size());
  for (const json& element : body) {
    // One unreadable element costs only itself, so the result can be shorter than the body.
    if (auto order = read_market_order(element)) orders.push_back(std::move(*order));
  }
  return orders;
}

}  // namespace brelvix::domain
