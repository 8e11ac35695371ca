// Reading Fuzzwork's market aggregates answer: one member per type id, each an object with a
// `buy` and a `sell` side of order-book figures that come as JSON numbers or as numeric texts.
// Only the figures are kept, so a cached entry holds sixteen numbers, not a JSON document.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::app {

// One side of a type's order book at the station; a figure that was no number is absent.
struct OrderSideFigures {
  std::optional<double> weighted_average;
  std::optional<double> max;
  std::optional<double> min;
  std::optional<double> stddev;
  std::optional<double> median;
  std::optional<double> volume;
  std::optional<double> order_count;
  // The same figure only when it was written as a whole number (3 or "3", not 3.0 or "3.0").
  std::optional<int64_t> whole_order_count;
  std::optional<double> percentile;
};

struct FuzzworkAggregate {
  OrderSideFigures buy;
  OrderSideFigures sell;
};

// Type id to its aggregate at one station.
using HubAggregates = std::unordered_map<int64_t, FuzzworkAggregate>;

// A JSON number of any kind, or a text that reads whole as a floating-point number.
std::optional<double> aggregate_number(const nlohmann::json& value);

// Missing sides and members stay absent; a value that is no object gives an empty aggregate.
FuzzworkAggregate read_fuzzwork_aggregate(const nlohmann::json& value);

// A JSON integer within the signed 64-bit range, or a text of an optional "+" or "-" and
// decimal digits only; none for a fraction, even 3.0.
std::optional<int64_t> aggregate_whole_number(const nlohmann::json& value);

// A member key as a type id: an optional sign, then decimal digits only.
std::optional<int64_t> fuzzwork_type_key(std::string_view key);

// The answer's members whose keys are type ids, in the answer's order; none when the body is
// not JSON or not an object.
std::optional<std::vector<std::pair<int64_t, FuzzworkAggregate>>> read_fuzzwork_answer(std::string_view body);

// The lowest sell price, when it is above 0 and the side has orders.
std::optional<double> lowest_sell(const FuzzworkAggregate& aggregate);
// The highest buy price, when it is above 0 and the side has orders.
std::optional<double> highest_buy(const FuzzworkAggregate& aggregate);

}  // namespace brelvix::app
