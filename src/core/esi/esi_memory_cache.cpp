/*
 * Holds ESI answers in one process-wide store behind a mutex and works out their keys, expiry
 * times and merged headers. A GET joins esi_cache_identity and the request into a key, looks it
 * up, and later stores the new or revalidated entry under it. Entries are shared and const, so a
 * reader can go on using one after it has been evicted. A lookup returns expired entries too: the
 * caller judges the expiry and can still use the ETag.
 */
#include "core/esi/esi_memory_cache.hpp"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "core/esi/esi_headers.hpp"
#include "core/esi/siphash.hpp"
#include "core/pilots/token_response.hpp"

namespace brelvix::core {
namespace {

// `order` holds each key of `entries` exactly once, the longest stored first. Both change together
// under the mutex.
struct MemoryCache {
  std::mutex mutex;
  std::deque<std::string> order;
  std::unordered_map<std::string, std::shared_ptr<const EsiCacheEntry>> entries;
};

MemoryCache& esi_memory_cache() {
  static MemoryCache cache;
  return cache;
}

std::optional<int64_t> pilot_id_of_token(std::string_view token) {
  auto claims = decode_jwt_payload(token);
  if (!claims || !claims->is_object()) return std::nullopt;
  auto sub = claims->find("sub");
  if (sub == claims->end() || !sub->is_string()) return std::nullopt;
  std::string_view text = sub->get_ref<const std::string&>();
  // Keeps what follows the last colon, so "CHARACTER:EVE:95" gives 95; a text without a colon is
  // parsed whole.
  if (size_t colon = text.rfind(':'); colon != std::string_view::npos) text.remove_prefix(colon + 1);
  return base::parse_i64(text);
}

}  // namespace

void esi_memory_cache_store(const std::string& key, EsiCacheEntry entry) {
  esi_memory_cache_store(key, std::make_shared<const EsiCacheEntry>(std::move(entry)));
}

void esi_memory_cache_store(const std::string& key, std::shared_ptr<const EsiCacheEntry> shared) {
  MemoryCache& cache = esi_memory_cache();
  std::lock_guard lock(cache.mutex);
  auto [found, inserted] = cache.entries.insert_or_assign(key, std::move(shared));
  // A key stored again moves to the back. The erase relies on the key being in `order`, as erasing
  // at end() is undefined.
  if (!inserted) cache.order.erase(std::find(cache.order.begin(), cache.order.end(), key));
  cache.order.push_back(key);
  // Evicts by time of storing; a lookup doesn't make an entry stay longer.
  while (cache.order.size() > ESI_CACHE_MAX_ENTRIES) {
    cache.entries.erase(cache.order.front());
    cache.order.pop_front();
  }
}

std::shared_ptr<const EsiCacheEntry> esi_memory_cache_find(const std::string& key) {
  MemoryCache& cache = esi_memory_cache();
  std::lock_guard lock(cache.mutex);
  auto found = cache.entries.find(key);
  return found == cache.entries.end() ? nullptr : found->second;
}

// Keyed by pilot where the token names one, so cached answers stay usable after the token is
// refreshed. For other tokens the key holds a hash, not the token itself.
std::string esi_cache_identity(std::string_view token) {
  if (auto pilot = pilot_id_of_token(token)) return fmt::format("char:{}|", *pilot);
  std::string bytes(token);
  bytes += '\xFF';
  return fmt::format("token:{:016x}|", siphash(bytes, 0, 0));
}

std::string esi_cache_key(std::string_view identity, std::string_view path, const base::QueryPairs& query) {
  base::QueryPairs pairs;
  for (const auto& pair : query) {
    if (!pair.second.empty()) pairs.push_back(pair);
  }
  // Sorting gives the same key whatever order the caller used: b=2, a=1 and an empty c on "/x" for
  // "char:95|" give "char:95|/x?a=1&b=2".
  std::sort(pairs.begin(), pairs.end());
  std::string key = fmt::format("{}{}?", identity, path);
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) key += '&';
    key += pairs[i].first;
    key += '=';
    key += pairs[i].second;
  }
  return key;
}

double esi_cache_expires(const http::Headers& headers, double now) {
  auto expires = response_header_epoch(headers, "Expires");
  if (!expires) return 0;
  auto date = response_header_epoch(headers, "Date");
  // Expires minus Date is the lifetime by the server's clock, which is then counted from ours:
  // Expires 1300, Date 1000 and now 1010 give 1310. Without Expires the result is 0, long past.
  return date ? *expires - *date + now : *expires;
}

std::optional<std::string> esi_cache_etag(const http::Headers& headers) {
  auto etag = header_value(headers, "ETag");
  if (!etag || !is_visible_ascii(*etag)) return std::nullopt;
  return std::string(*etag);
}

http::Headers merge_revalidated_headers(const http::Headers& stored, const http::Headers& fresh) {
  http::Headers merged;
  for (const http::Header& header : stored) {
    // A stored header survives only if the new answer has none of that name, ignoring case;
    // otherwise the new values replace it.
    if (!header_value(fresh, header.name)) merged.push_back(header);
  }
  merged.insert(merged.end(), fresh.begin(), fresh.end());
  return merged;
}

}  // namespace brelvix::core
