/*
 * Turns an answer's text into plain figures. The body is parsed once, each member with a type id
 * for its key is read side by side, and a figure that can't be read is left absent without failing
 * its neighbours. Only a body that is no JSON object fails as a whole. The price functions at the
 * end work on the finished figures and need no JSON.
 */
#include "app/readmodel/fuzzwork_answer.hpp"

#include "base/text.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

std::optional<double> member_number(const nlohmann::json& side, const char* name) {
  auto it = side.find(name);
  return it == side.end() ? std::nullopt : aggregate_number(*it);
}

std::optional<int64_t> member_whole_number(const nlohmann::json& side, const char* name) {
  auto it = side.find(name);
  return it == side.end() ? std::nullopt : aggregate_whole_number(*it);
}

OrderSideFigures read_side(const nlohmann::json& aggregate, const char* name) {
  auto it = aggregate.find(name);
  if (it == aggregate.end() || !it->is_object()) return {};
  const nlohmann::json& side = *it;
  return OrderSideFigures{
      .weighted_average = member_number(side, "weightedAverage"),
      .max = member_number(side, "max"),
      .min = member_number(side, "min"),
      .stddev = member_number(side, "stddev"),
      .median = member_number(side, "median"),
      .volume = member_number(side, "volume"),
      .order_count = member_number(side, "orderCount"),
      .whole_order_count = member_whole_number(side, "orderCount"),
      .percentile = member_number(side, "percentile"),
  };
}

// Both values must be present and above 0: a price of 4.5 with 12 orders gives 4.5, with 0 orders
// none. A NaN fails the comparisons too, so callers never get one as a price.
std::optional<double> price_with_orders(const std::optional<double>& price, const std::optional<double>& orders) {
  if (price && *price > 0 && orders && *orders > 0) return price;
  return std::nullopt;
}

}  // namespace

std::optional<double> aggregate_number(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return base::parse_f64(value.get_ref<const std::string&>());
  return std::nullopt;
}

// Texts are parsed here because the JSON helper is left to judge every other kind of value.
std::optional<int64_t> aggregate_whole_number(const nlohmann::json& value) {
  if (value.is_string()) return base::parse_i64(value.get_ref<const std::string&>());
  return domain::json_integer(&value);
}

FuzzworkAggregate read_fuzzwork_aggregate(const nlohmann::json& value) {
  if (!value.is_object()) return {};
  return FuzzworkAggregate{.buy = read_side(value, "buy"), .sell = read_side(value, "sell")};
}

std::optional<int64_t> fuzzwork_type_key(std::string_view key) { return base::parse_i64(key); }

std::optional<std::vector<std::pair<int64_t, FuzzworkAggregate>>> read_fuzzwork_answer(std::string_view body) {
  // The `false` turns exceptions off: malformed text comes back as a discarded value, tested next.
  nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return std::nullopt;
  std::vector<std::pair<int64_t, FuzzworkAggregate>> members;
  members.reserve(answer.size());
  for (const auto& [key, value] : answer.items()) {
    // A type whose value is no object is still listed, with every figure absent, so the caller can
    // tell it from a type the answer left out.
    if (auto type_id = fuzzwork_type_key(key)) members.emplace_back(*type_id, read_fuzzwork_aggregate(value));
  }
  return members;
}

std::optional<double> lowest_sell(const FuzzworkAggregate& aggregate) {
  return price_with_orders(aggregate.sell.min, aggregate.sell.order_count);
}

std::optional<double> highest_buy(const FuzzworkAggregate& aggregate) {
  return price_with_orders(aggregate.buy.max, aggregate.buy.order_count);
}

}  // namespace brelvix::app
