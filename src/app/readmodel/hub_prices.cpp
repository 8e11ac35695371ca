#include "app/readmodel/hub_prices.hpp"

#include <unordered_set>

#include <fmt/format.h>

#include "app/prefs/core_prefs.hpp"
#include "app/readmodel/fuzzwork_aggregates.hpp"
#include "core/app_db.hpp"
#include "core/esi/esi_client.hpp"

namespace brelvix::app {
namespace {

enum class HubPrice { Sell, Buy, SellElseBuy };

std::optional<double> hub_price(const FuzzworkAggregate& aggregate, HubPrice kind) {
  switch (kind) {
    case HubPrice::Sell:
      return lowest_sell(aggregate);
    case HubPrice::Buy:
      return highest_buy(aggregate);
    case HubPrice::SellElseBuy:
      if (auto sell = lowest_sell(aggregate)) return sell;
      return highest_buy(aggregate);
  }
  return std::nullopt;
}

// `from_hub`, when given, receives the types priced at the hub itself; `unread` a sentence
// per source that couldn't be read.
PriceMap hub_prices(std::span<const int64_t> type_ids, HubPrice kind, EsiPriceRule fallback,
                    std::unordered_set<int64_t>* from_hub = nullptr, std::vector<std::string>* unread = nullptr) {
  if (type_ids.empty()) return {};
  const domain::TradeHub& hub = market_hub_from_db(core::app_db_path());
  PriceMap prices;
  if (auto aggregates = fuzzwork_aggregates(hub.station_id, type_ids)) {
    prices.reserve(aggregates->size());
    for (const auto& [type_id, aggregate] : *aggregates) {
      if (auto price = hub_price(aggregate, kind)) prices.emplace(type_id, *price);
    }
  } else if (unread) {
    unread->push_back(fmt::format("Couldn't read {} prices from Fuzzwork.", hub.name));
  }
  if (from_hub) {
    for (const auto& [type_id, price] : prices) from_hub->insert(type_id);
  }
  // Repeated ids count, so a list with a repeat always asks ESI.
  if (prices.size() != type_ids.size()) {
    if (auto market_prices = fetch_esi_market_prices()) {
      add_esi_prices(*market_prices, type_ids, fallback, prices);
    } else if (unread) {
      unread->push_back(core::esi_down_sentence().value_or("Couldn't read ESI's average prices."));
    }
  }
  return prices;
}

}  // namespace

PriceMap hub_sell_prices(std::span<const int64_t> type_ids) {
  return hub_prices(type_ids, HubPrice::Sell, EsiPriceRule::AverageOnly);
}

MarkedPriceMap hub_sell_prices_marked(std::span<const int64_t> type_ids) {
  std::unordered_set<int64_t> from_hub;
  MarkedPriceMap marked;
  for (const auto& [type_id, price] : hub_prices(type_ids, HubPrice::Sell, EsiPriceRule::AverageOnly, &from_hub)) {
    marked.emplace(type_id, MarkedPrice{price, !from_hub.contains(type_id)});
  }
  return marked;
}

PriceMap hub_buy_prices(std::span<const int64_t> type_ids, std::vector<std::string>* unread) {
  return hub_prices(type_ids, HubPrice::Buy, EsiPriceRule::AverageElseAdjusted, nullptr, unread);
}

PriceMap hub_item_values(std::span<const int64_t> type_ids) {
  return hub_prices(type_ids, HubPrice::SellElseBuy, EsiPriceRule::AverageElseAdjusted);
}

}  // namespace brelvix::app
