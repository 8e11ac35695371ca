// Pricing planetary-industry products at the market hub: the lowest sell prices at the hub
// station, one planned chain's product priced and valued a day, and the hub's jump rings in
// the form the system terms read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include <SQLiteCpp/Database.h>

#include "domain/market/market_history.hpp"
#include "domain/pi/pi_recipes.hpp"
#include "domain/pi/planet_economics.hpp"
#include "domain/pi/system_rates.hpp"

namespace brelvix::app {

// Type id to the lowest sell price at the hub station; only prices above 0 with sell orders.
using HubPriceMap = std::unordered_map<int64_t, double>;

// At the station of the chosen market hub; none when Fuzzwork gave nothing, which is no lack
// of sellers.
std::optional<HubPriceMap> fetch_pi_hub_prices(std::span<const int64_t> type_ids);

using SalesHistory = std::unordered_map<int64_t, domain::HistoryStats>;
using TypeNamesById = std::unordered_map<int64_t, std::string>;

// The product priced at the lower of the hub's sell price and its 30-day price (whichever is
// known and above 0) and valued a day after `fee` (broker and sales tax as a fraction); none
// when neither price is known.
std::optional<domain::PricedChain> price_chain_product(domain::PiChainLayout layout,
                                                       const SalesHistory& history,
                                                       const HubPriceMap& prices,
                                                       const TypeNamesById& names,
                                                       const domain::TierMap& tiers, double fee,
                                                       SQLite::Database& universe);

// The high-security jump rings around the system (the market hub's).
domain::HubRings pi_hub_rings(int64_t hub_system_id);

}  // namespace brelvix::app
