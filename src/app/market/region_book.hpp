// A region's whole market as ESI pages it ("/markets/{region_id}/orders": The Forge is about
// 300 pages of 1,000 orders), for the scans that look at every order of a region. The pages
// stream into orders one at a time, never held as one document, and pass by the ESI memory
// cache: a scan reads each page once, and 75 MB of page bodies would otherwise stay in memory
// until they expire.
#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "domain/market/market_order.hpp"

namespace brelvix::app {

// Each order id once, the first copy winning: ESI's pages can shift while they are read.
std::expected<std::vector<domain::MarketOrder>, core::EsiError> fetch_region_orders(const core::EsiClient& client,
                                                                                    int64_t region_id);

}  // namespace brelvix::app
