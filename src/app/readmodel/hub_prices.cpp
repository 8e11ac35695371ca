/*
 * Prices a list of types in two passes over one map: the hub's aggregates go in first, then ESI's
 * prices are asked for when the map is smaller than the list. The public functions share that read
 * and differ in the hub price they take, the ESI rule they pass and how much of the outcome they
 * return. An empty list ends before the preference is looked up or a request made.
 */
#include "app/readmodel/hub_prices.hpp"

#include <algorithm>
#include <iterator>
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

struct HubPriceRead {
  PriceMap prices;
  std::unordered_set<int64_t> from_hub;  // the types priced at the hub itself
  bool hub_unread = false;               // Fuzzwork didn't answer
  std::vector<std::string> unread;       // a sentence per source that couldn't be read
};

HubPriceRead hub_prices(std::span<const int64_t> type_ids, HubPrice kind, EsiPriceRule fallback) {
  HubPriceRead read;
  if (type_ids.empty()) return read;
  const domain::TradeHub& hub = market_hub_from_db(core::app_db_path());
  PriceMap& prices = read.prices;
  if (auto aggregates = fuzzwork_aggregates(hub.station_id, type_ids)) {
    prices.reserve(aggregates->size());
    // A type whose aggregate lacks the wanted price gets no entry, which leaves it to the ESI
    // pass.
    for (const auto& [type_id, aggregate] : *aggregates) {
      if (auto price = hub_price(aggregate, kind)) prices.emplace(type_id, *price);
    }
  } else {
    read.hub_unread = true;
    read.unread.push_back(fmt::format("Couldn't read {} prices from Fuzzwork.", hub.name));
  }
  // Recorded before ESI's prices join the same map, since afterwards the two sources look alike.
  // With types 34 and 35 asked and only 34 priced at the hub, `from_hub` is {34}, the sizes 1 and
  // 2 differ, ESI is asked, and a price for 35 is later marked as average.
  for (const auto& [type_id, price] : prices) read.from_hub.insert(type_id);
  // Repeated ids count, so a list with a repeat always asks ESI.
  if (prices.size() != type_ids.size()) {
    if (auto market_prices = fetch_esi_market_prices()) {
      add_esi_prices(*market_prices, type_ids, fallback, prices);
    } else {
      read.unread.push_back(core::esi_down_sentence().value_or("Couldn't read ESI's average prices."));
    }
  }
  return read;
}

}  // namespace

PriceMap hub_sell_prices(std::span<const int64_t> type_ids) {
  return hub_prices(type_ids, HubPrice::Sell, EsiPriceRule::AverageOnly).prices;
}

MarkedPriceMap hub_sell_prices_marked(std::span<const int64_t> type_ids, bool* hub_unread) {
  HubPriceRead read = hub_prices(type_ids, HubPrice::Sell, EsiPriceRule::AverageOnly);
  // Written on success too, so the caller's flag never keeps an old value.
  if (hub_unread) *hub_unread = read.hub_unread;
  MarkedPriceMap marked;
  for (const auto& [type_id, price] : read.prices) {
    marked.emplace(type_id, MarkedPrice{price, !read.from_hub.contains(type_id)});
  }
  return marked;
}

PriceMap hub_buy_prices(std::span<const int64_t> type_ids, std::vector<std::string>* unread) {
  HubPriceRead read = hub_prices(type_ids, HubPrice::Buy, EsiPriceRule::AverageElseAdjusted);
  // Appended, so sentences the caller has already gathered from other reads stay.
  if (unread) std::ranges::move(read.unread, std::back_inserter(*unread));
  // A member of a local is not moved by a plain return; without the move the whole map would be
  // copied.
  return std::move(read.prices);
}

PriceMap hub_item_values(std::span<const int64_t> type_ids) {
  return hub_prices(type_ids, HubPrice::SellElseBuy, EsiPriceRule::AverageElseAdjusted).prices;
}

}  // namespace brelvix::app
