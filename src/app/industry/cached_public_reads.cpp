/*
 * Serves slow-changing public ESI bodies from the response cache, going to the network through an
 * anonymous client when no readable fresh row is there.
 */
#include "app/industry/cached_public_reads.hpp"

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

std::expected<nlohmann::json, core::EsiError> esi_get_cached_json(std::string_view key, double lifetime_seconds,
                                                                  std::string_view path) {
  const core::StaticCacheDb cache = core::open_static_cache();
  const std::string cache_key(key);
  // An unreadable cache counts as a missing row.
  if (auto stored = core::ttl_get(cache, cache_key); stored && *stored) return std::move(**stored);
  auto client = core::EsiClient::anonymous();
  if (!client) return std::unexpected(client.error());
  auto body = client->get_json(path);
  // Failures and null bodies leave before the write, so neither holds the key for a lifetime and
  // the next call asks again.
  if (!body || body->is_null()) return body;
  (void)core::ttl_put(cache, cache_key, *body, lifetime_seconds);
  return body;
}

}  // namespace brelvix::app
