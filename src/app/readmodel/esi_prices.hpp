// ESI's whole-game average and adjusted prices from `/markets/prices`: the fallback of the
// hub price maps for the types the hub's aggregates leave without a price.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace brelvix::app {

// Type id to ISK per unit; a type without a price is absent.
using PriceMap = std::unordered_map<int64_t, double>;

enum class EsiPriceRule {
  AverageOnly,
  // The adjusted price only where no average is given; an average of 0 is still given.
  AverageElseAdjusted,
};

// The `/markets/prices` array through an anonymous ESI client; none when the client can't be
// made, the request fails or the answer is no array.
std::optional<nlohmann::json> fetch_esi_market_prices();

// Adds the price of each element whose type was requested and is not in `prices` yet, when
// that price is above 0.
void add_esi_prices(const nlohmann::json& market_prices, std::span<const int64_t> requested, EsiPriceRule rule,
                    PriceMap& prices);

}  // namespace brelvix::app
