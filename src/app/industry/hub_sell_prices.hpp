// The lowest sell price of each type at one station, from Fuzzwork's aggregates, keeping only
// types that really have sellers there. The industry scan prices its materials, products and
// blueprints at the two hubs with it; the industry job archive prices its jobs' materials.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/readmodel/fuzzwork_answer.hpp"
#include "domain/industry/cost_model.hpp"

namespace brelvix::app {

// The lowest sell when it is above 0 and the order count is a whole number of at least 1.
std::optional<double> sell_price_with_orders(const FuzzworkAggregate& aggregate);

// Types without sellers are absent; none without an answer from Fuzzwork.
std::optional<domain::PriceMap> fetch_hub_sell_prices(int64_t station_id, std::span<const int64_t> type_ids);

}  // namespace brelvix::app
