// What the Market hubs page asks of the outside for one item: each hub's region orders of the
// type (every page) and its history (kept 12 hours), one worker thread per hub all at once,
// with Fuzzwork's lowest sell and highest buy in place of an order list that didn't answer.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/esi/esi_client.hpp"
#include "domain/hubs.hpp"
#include "domain/market/hub_quote.hpp"

namespace brelvix::app {

inline constexpr int32_t HUB_QUOTE_DAYS = 30;
inline constexpr double HUB_HISTORY_TTL_SECONDS = 43200;

struct HubQuoteResult {
  domain::HubQuote quote;
  bool used_fallback = false;  // the order request failed: sell and buy are Fuzzwork's, or absent
};

// "hubhist:{region}:{type}".
std::string hub_history_key(int64_t region_id, int64_t type_id);

// One result per hub whose station has a region and whose worker didn't fail, in hub order.
// The client is shared read-only by the workers. Fails only when a worker thread can't be
// started, after the started ones ended.
std::expected<std::vector<HubQuoteResult>, std::string> run_hub_quote_workers(
    const std::unordered_map<int64_t, int64_t>& station_regions, const core::EsiClient& client, int64_t type_id);

// The body of one worker.
HubQuoteResult fetch_hub_type_orders(const domain::HubStation& hub, const core::EsiClient& client, int64_t region_id,
                                     int64_t type_id);

// The region's history of the type from the cache, else from ESI and then cached; empty on
// any failure, which caches nothing.
std::vector<domain::HubHistoryDay> fetch_hub_history(const core::EsiClient& client, int64_t region_id,
                                                     int64_t type_id);

// Fuzzwork's lowest sell and highest buy at the quote's station, each only where Fuzzwork
// has orders on that side; the rest of the quote is left alone.
void read_fuzzwork_hub_quote(domain::HubQuote& quote, int64_t type_id);

}  // namespace brelvix::app
