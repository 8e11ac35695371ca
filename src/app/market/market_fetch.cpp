/*
 * Reads a type's regional orders and history through the static cache, and reduces the orders to
 * the best prices at one hub. The cache holds raw ESI bodies, so station filtering and the removal
 * of the player's own orders happen after each read. `fetch_order_books` runs this over many types
 * in parallel, with one client per worker and a mutex around the shared map.
 */
#include "app/market/market_fetch.hpp"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "app/market/market_marks.hpp"
#include "app/market/shared_workers.hpp"
#include "core/log.hpp"
#include "domain/market/market_marks.hpp"
#include "domain/market/order_book.hpp"

namespace brelvix::app {
namespace {

std::string market_path(int64_t region_id, std::string_view what) {
  return fmt::format("/markets/{}/{}", region_id, what);
}

}  // namespace

// The Forge's keys carry no region and the others do: type 34 is `history:34` there and
// `history:10000043:34` in region 10000043.
std::string market_history_key(int64_t region_id, int64_t type_id) {
  if (region_id == THE_FORGE_REGION) return fmt::format("history:{}", type_id);
  return fmt::format("history:{}:{}", region_id, type_id);
}

// Despite its prefix, a `jita_book` entry holds the whole region's orders; narrowing to a station
// is left to the reader.
std::string order_book_key(int64_t region_id, int64_t type_id) {
  if (region_id == THE_FORGE_REGION) return fmt::format("jita_book:{}", type_id);
  return fmt::format("book:{}:{}", region_id, type_id);
}

std::expected<nlohmann::json, core::EsiError> fetch_type_orders(const core::StaticCacheDb& cache,
                                                                const core::EsiClient& client, int64_t region_id,
                                                                int64_t type_id) {
  std::string key = order_book_key(region_id, type_id);
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return std::move(**cached);
  auto fetched = client.get_all_pages_json(market_path(region_id, "orders"),
                                           {{"order_type", "all"}, {"type_id", std::to_string(type_id)}});
  // Only a full answer is stored, so a failed request is tried again on the next call.
  if (fetched) (void)core::ttl_put(cache, key, *fetched, BOOK_TTL_SECONDS);
  return fetched;
}

std::vector<domain::MarketHistoryDay> fetch_market_history(const core::StaticCacheDb& cache,
                                                           const core::EsiClient& client, int64_t region_id,
                                                           int64_t type_id) {
  std::string key = market_history_key(region_id, type_id);
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return domain::read_history_row(**cached);
  auto fetched = client.get_json(market_path(region_id, "history"), {{"type_id", std::to_string(type_id)}});
  if (fetched) {
    (void)core::ttl_put(cache, key, *fetched, HISTORY_TTL_SECONDS);
    return domain::read_history_row(*fetched);
  }
  // A 404 is remembered as an empty array with a lifetime of its own, which the cached path above
  // then reads as no days. Without it, a type lacking history would cost a request on every scan.
  // Other errors are not stored.
  if (fetched.error().status == 404) {
    (void)core::ttl_put(cache, key, nlohmann::json::array(), NO_HISTORY_TTL_SECONDS);
  }
  return {};
}

std::unordered_map<int64_t, domain::BestPrices> fetch_order_books(const domain::TradeHub& hub,
                                                          std::span<const int64_t> type_ids,
                                                          const std::unordered_set<int64_t>& own_order_ids) {
  const std::vector<domain::Placement> placements = load_placements();
  const core::StaticCacheDb cache = core::open_static_cache();
  std::mutex results_mutex;
  std::unordered_map<int64_t, domain::BestPrices> results;
  // One thread per type up to the limit: 3 types get 3 threads, and an empty list still gives 1
  // rather than 0.
  size_t threads = std::clamp<size_t>(type_ids.size(), 1, MAX_ORDER_BOOK_WORKERS);
  auto setup = [&]() -> IndexWork {
    auto client = core::EsiClient::anonymous();
    if (!client) return {};
    return [&, client = std::move(*client)](size_t index) {
      int64_t type_id = type_ids[index];
      auto body = fetch_type_orders(cache, client, hub.region_id, type_id);
      // A failed type is missing from the result, which callers can tell apart from the (0, 0) of
      // a type without competing orders.
      if (!body) {
        core::log("brelvix::market")->warn("{} book for {}: {}", hub.name, type_id, body.error().display_text());
        return;
      }
      std::vector<domain::MarketOrder> orders = domain::read_market_orders(*body);
      // The player's orders are matched by known id and by recorded placements, so that the book
      // doesn't count them as competition.
      auto mine = domain::match_orders_to_placements(orders, own_order_ids, placements);
      domain::OrderBooks books = domain::build_hub_order_books(orders, mine, hub.station_id);
      // A type with no order of others at the hub reads (0, 0), not an empty book.
      domain::BestPrices prices{0, 0};
      if (auto book = books.find(type_id); book != books.end()) prices = {book->second.best_buy, book->second.best_sell};
      // Taken only after fetching and parsing, so a slow request doesn't hold up the other
      // workers.
      std::lock_guard lock(results_mutex);
      results[type_id] = prices;
    };
  };
  // A failed run is logged and whatever was gathered is still returned, so the map may cover only
  // some of the types.
  if (auto ran = run_shared_workers(threads, type_ids.size(), setup); !ran) {
    core::log("brelvix::market")->warn("{} books: {}", hub.name, ran.error());
  }
  return results;
}

}  // namespace brelvix::app
