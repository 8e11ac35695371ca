/*
 * Reduces Fuzzwork's aggregates for one station to a map from type to lowest sell price, dropping
 * types whose figures show no real sellers.
 */
#include "app/industry/hub_sell_prices.hpp"

#include "app/readmodel/fuzzwork_aggregates.hpp"

namespace brelvix::app {

std::optional<double> sell_price_with_orders(const FuzzworkAggregate& aggregate) {
  const OrderSideFigures& sell = aggregate.sell;
  if (!sell.whole_order_count || *sell.whole_order_count < 1) return std::nullopt;
  // The negated comparison also turns away a NaN, which a plain `<= 0` test would let through.
  if (!sell.min || !(*sell.min > 0)) return std::nullopt;
  return sell.min;
}

std::optional<domain::PriceMap> fetch_hub_sell_prices(int64_t station_id, std::span<const int64_t> type_ids) {
  std::optional<HubAggregates> aggregates = fuzzwork_aggregates(station_id, type_ids);
  if (!aggregates) return std::nullopt;
  domain::PriceMap prices;
  for (const auto& [type_id, aggregate] : *aggregates) {
    if (std::optional<double> price = sell_price_with_orders(aggregate)) prices.emplace(type_id, *price);
  }
  return prices;
}

}  // namespace brelvix::app
