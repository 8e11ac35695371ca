/*
 * Answers from the cache while it holds a fresh body, otherwise asks ESI through an anonymous
 * client and stores what comes back.
 */
#include "app/lp/lp_cached_get.hpp"

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

std::expected<nlohmann::json, std::string> lp_cached_get(const std::string& key, double ttl_seconds,
                                                         std::string_view path) {
  const core::StaticCacheDb cache = core::open_static_cache();
  if (auto cached = core::ttl_get(cache, key); cached && *cached) return std::move(**cached);
  auto client = core::EsiClient::anonymous();
  if (!client) return std::unexpected(client.error().display_text());
  auto body = client->get_json(path);
  if (!body) {
    if (body.error().status != 404) return std::unexpected(body.error().display_text());
    // Turning the error into a value sends a 404 down the same store-and-return path as a real
    // answer.
    body = nlohmann::json::array();
  }
  (void)core::ttl_put(cache, key, *body, ttl_seconds);
  return std::move(*body);
}

}  // namespace brelvix::app
