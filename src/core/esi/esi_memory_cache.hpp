// ESI_MEMORY_CACHE: the process-wide cache of GET answers, keyed by who asked (pilot, token
// hash or nobody), the path and the sorted query. Entries are shared, never copied, under its
// one lock; at most 4000 of them, the one stored longest ago leaving first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/form_encoding.hpp"
#include "core/http/http_client.hpp"

namespace brelvix::core {

inline constexpr size_t ESI_CACHE_MAX_ENTRIES = 4000;
inline constexpr size_t ESI_CACHE_MAX_BODY_BYTES = 524288;

struct EsiCacheEntry {
  uint16_t status = 0;
  http::Headers headers;
  std::string body;
  std::optional<std::string> etag;
  // Unix seconds until which the entry is fresh; 0: never fresh, only revalidated.
  double expires = 0;
};

// Puts the entry at the back of the eviction order, replacing one under the same key.
void esi_memory_cache_store(const std::string& key, EsiCacheEntry entry);
void esi_memory_cache_store(const std::string& key, std::shared_ptr<const EsiCacheEntry> entry);

// The entry under the key, shared with the cache.
std::shared_ptr<const EsiCacheEntry> esi_memory_cache_find(const std::string& key);

// "char:{id}|" for a token whose JWT "sub" ends in an integer, else "token:{hash}|".
std::string esi_cache_identity(std::string_view token);

// The identity prefix, the path, "?" and the non-empty pairs sorted, unescaped.
std::string esi_cache_key(std::string_view identity, std::string_view path, const base::QueryPairs& query);

// Expires minus Date plus `now` when both headers read; Expires alone as it is; else 0.
double esi_cache_expires(const http::Headers& headers, double now);

// The ETag when it is visible ASCII.
std::optional<std::string> esi_cache_etag(const http::Headers& headers);

// The stored headers with every name the revalidation carries replaced by its values.
http::Headers merge_revalidated_headers(const http::Headers& stored, const http::Headers& fresh);

}  // namespace brelvix::core
