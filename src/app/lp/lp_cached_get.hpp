// The day and week cache in front of ESI's public LP documents (factions, corporations, store
// offers), kept in the response cache's `ttl` table so that a rescan within their lifetime
// doesn't read every store again.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brelvix::app {

inline constexpr double LP_WEEK_SECONDS = 604800;
inline constexpr double LP_DAY_SECONDS = 86400;

// The fresh cached body under `key`, else ESI's answer at `path` (asked without a token),
// stored for `ttl_seconds`. A 404 is kept and answered as an empty array: a store that doesn't
// exist isn't asked for again within its lifetime. Any other failure is ESI's error text and
// stores nothing; a cache that can't be read or written only costs a request.
std::expected<nlohmann::json, std::string> lp_cached_get(const std::string& key, double ttl_seconds,
                                                         std::string_view path);

}  // namespace brelvix::app
