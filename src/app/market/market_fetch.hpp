// Market data from ESI through the response cache: one type's daily history in a region
// (12 hours; a type ESI has no history for, 6 hours) and the best buy and sell at the home hub
// for a list of types (each type's orders 5 minutes), fetched by up to six threads at once with
// the player's own orders left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/hubs.hpp"
#include "domain/market/market_history.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::app {

inline constexpr int64_t THE_FORGE_REGION = 10000002;
inline constexpr double HISTORY_TTL_SECONDS = 43200;
inline constexpr double NO_HISTORY_TTL_SECONDS = 21600;
inline constexpr double BOOK_TTL_SECONDS = 300;
inline constexpr size_t MAX_ORDER_BOOK_WORKERS = 6;

// The Forge's keys carry no region: "history:{type}" and "jita_book:{type}"; every other
// region's put it first: "history:{region}:{type}" and "book:{region}:{type}".
std::string market_history_key(int64_t region_id, int64_t type_id);
std::string order_book_key(int64_t region_id, int64_t type_id);

// One type's orders in the region, every page joined: from the cache while it is fresh, else
// from ESI, then cached.
std::expected<nlohmann::json, core::EsiError> fetch_type_orders(const core::StaticCacheDb& cache,
                                                                const core::EsiClient& client, int64_t region_id,
                                                                int64_t type_id);

// Possibly empty; never fails. A failure other than 404 caches nothing, so the next call asks
// again.
std::vector<domain::MarketHistoryDay> fetch_market_history(const core::StaticCacheDb& cache,
                                                           const core::EsiClient& client, int64_t region_id,
                                                           int64_t type_id);

// The hub station's best prices of each type, without the orders in `own_order_ids` or those
// matching a recent placement. A type with no other order at the station gets (0, 0); one
// whose orders can't be fetched is logged and left out.
std::unordered_map<int64_t, domain::BestPrices> fetch_order_books(const domain::TradeHub& hub,
                                                          std::span<const int64_t> type_ids,
                                                          const std::unordered_set<int64_t>& own_order_ids);

}  // namespace brelvix::app
