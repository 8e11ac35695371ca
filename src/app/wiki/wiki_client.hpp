// The EVE University wiki through its MediaWiki API: one GET with the JSON format pairs, page
// fetches cached in the response cache's `ttl` table (30 days, a missing page one hour), the
// title search by prefix and a page's address on the wiki. The mission helper and the chain
// map's gas sites call it on the blocking pool; every failure is the player's sentence.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/form_encoding.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {

inline constexpr double WIKI_PAGE_SECONDS = 2592000;  // 30 days
inline constexpr double WIKI_MISSING_PAGE_SECONDS = 3600;

// GET {base}/api.php with "format" = "json", "formatversion" = "2", then the pairs. Fails
// without a request while the contact is unset; any JSON answer, an API error included, is a
// success here.
std::expected<nlohmann::json, std::string> wiki_api_get(const base::QueryPairs& pairs);

// The stored page value under "missionwiki:page:{title}" (the title exactly as given), else a
// parse of the page, stored: {title, wikitext} with the title after redirects.
std::expected<nlohmann::json, std::string> wiki_fetch_page(const core::StaticCacheDb& cache, const std::string& title);

// The page's wikitext (possibly empty), through the configured response cache.
std::expected<std::string, std::string> wiki_fetch_wikitext(std::string_view title);

// The titles of the pages whose title starts with the text, in the wiki's order (at most 100).
std::expected<std::vector<std::string>, std::string> wiki_prefix_search(std::string_view text);

// The page's address: blanks become "_" and the title is percent-encoded as one path segment,
// so "?", "#", "%" and "&" stay part of the title.
std::string wiki_title_slug(std::string_view title);

// The wiki's main page, which the attribution links to.
std::string wiki_main_page_url();

}  // namespace brelvix::app
