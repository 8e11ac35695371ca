// What an item sells and buys for at the player's trade hub (the `market_hub` preference,
// Jita by default): Fuzzwork's aggregates first, ESI's whole-game prices for the rest. Blocks
// the caller's thread; what can't be priced is absent, nothing is reported.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/readmodel/esi_prices.hpp"

namespace brelvix::app {

// The lowest sell price at the hub, else ESI's average price.
PriceMap hub_sell_prices(std::span<const int64_t> type_ids);

// The same prices, each marked when it is ESI's average price: nobody sells it at the hub, or
// Fuzzwork couldn't be read at all, which `hub_unread`, when given, receives.
struct MarkedPrice {
  double price = 0;
  bool average = false;
};
using MarkedPriceMap = std::unordered_map<int64_t, MarkedPrice>;
MarkedPriceMap hub_sell_prices_marked(std::span<const int64_t> type_ids, bool* hub_unread = nullptr);

// The highest buy price at the hub, else ESI's average price, else its adjusted price.
// `unread`, when given, receives a sentence for each source that was asked and couldn't be
// read (Fuzzwork, then ESI), so that a type left without a price isn't taken for worthless.
PriceMap hub_buy_prices(std::span<const int64_t> type_ids, std::vector<std::string>* unread = nullptr);

// The lowest sell price at the hub, else its highest buy price, else ESI's average price,
// else its adjusted price.
PriceMap hub_item_values(std::span<const int64_t> type_ids);

}  // namespace brelvix::app
