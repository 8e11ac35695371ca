// What an item sells and buys for at the player's trade hub (the `market_hub` preference,
// Jita by default): Fuzzwork's aggregates first, ESI's whole-game prices for the rest. Blocks
// the caller's thread; what can't be priced is absent, nothing is reported.
#pragma once

#include <cstdint>
#include <span>

#include "app/readmodel/esi_prices.hpp"

namespace brelvix::app {

// The lowest sell price at the hub, else ESI's average price.
PriceMap hub_sell_prices(std::span<const int64_t> type_ids);

// The highest buy price at the hub, else ESI's average price, else its adjusted price.
PriceMap hub_buy_prices(std::span<const int64_t> type_ids);

// The lowest sell price at the hub, else its highest buy price, else ESI's average price,
// else its adjusted price.
PriceMap hub_item_values(std::span<const int64_t> type_ids);

}  // namespace brelvix::app
