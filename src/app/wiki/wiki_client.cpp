/*
 * Asks the wiki's API for pages and title searches, with every request going through wiki_api_get.
 * That function reports transport, status and JSON failures, while an error inside a valid answer
 * is left for the caller to interpret. Page fetches try the cache first and store what they learn;
 * prefix searches ask the wiki each time.
 */
#include "app/wiki/wiki_client.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "app/wiki/wiki_answers.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/http/http_client.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view ERROR_PREFIX = "EVE University wiki: ";
constexpr std::chrono::seconds WIKI_TIMEOUT{20};

std::string wiki_base() { return core::service_base_url(core::Service::Wiki); }

std::string wiki_error(std::string_view detail) { return fmt::format("{}{}", ERROR_PREFIX, detail); }

// The marks a path segment may carry unescaped; the rest of a title is percent-encoded.
constexpr std::string_view PATH_SEGMENT_MARKS = "-._~!$'()*,;:@/";

}  // namespace

std::expected<nlohmann::json, std::string> wiki_api_get(const base::QueryPairs& pairs) {
  // Returned without the wiki prefix, since the wiki was not asked.
  if (auto missing = core::contact_missing_message(core::config_read()->contact)) {
    return std::unexpected(std::string(*missing));
  }
  // The format pairs lead and the caller's pairs follow in their given order.
  base::QueryPairs query = {{"format", "json"}, {"formatversion", "2"}};
  query.insert(query.end(), pairs.begin(), pairs.end());
  // The contact must be set, but the wiki is not sent it; the product User-Agent names us.
  core::http::Request request;
  // form_urlencode escapes keys and values, so a title such as "A&B" travels as "A%26B" and
  // doesn't start a new pair.
  request.url = wiki_base() + "/api.php?" + base::form_urlencode(query);
  request.user_agent = core::default_user_agent();
  request.timeouts.overall = WIKI_TIMEOUT;
  auto response = core::http::send(request);
  if (!response) return std::unexpected(wiki_error(response.error().message));
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(wiki_error(fmt::format("HTTP {}", response->status)));
  }
  // A successful status doesn't promise JSON; a body that is an HTML page makes parse throw, and
  // the catch turns that into an error text.
  try {
    return nlohmann::json::parse(response->body);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(wiki_error(error.what()));
  }
}

std::expected<nlohmann::json, std::string> wiki_fetch_page(const core::StaticCacheDb& cache, const std::string& title) {
  const std::string key = "missionwiki:page:" + title;
  auto cached = core::ttl_get(cache, key);
  // Two layers: the outer one says whether the cache could be read, the inner one whether it held
  // a value. A failed read ends the fetch without asking the wiki.
  if (!cached) return std::unexpected(cached.error());
  if (*cached) {
    // A remembered missing page is an error with the same message as the first time, not a page.
    if (const std::string* missing = stored_missing_message(**cached)) return std::unexpected(*missing);
    return std::move(**cached);
  }
  // The wiki follows redirects, but the cache key keeps the title asked for, so a redirect and its
  // target are stored as separate entries.
  auto answer = wiki_api_get({{"action", "parse"}, {"page", title}, {"prop", "wikitext"}, {"redirects", "1"}});
  if (!answer) return std::unexpected(answer.error());
  auto page = read_parse_answer(*answer, title);
  if (!page) {
    // Only a page that is not there is remembered; a busy wiki is asked again next time.
    if (page.error().page_missing) {
      (void)core::ttl_put(cache, key, nlohmann::json{{"missing", page.error().message}}, WIKI_MISSING_PAGE_SECONDS);
    }
    return std::unexpected(page.error().message);
  }
  (void)core::ttl_put(cache, key, *page, WIKI_PAGE_SECONDS);
  // Moved only after the value was handed to the cache. The result of storing is ignored, because
  // the page is in hand either way.
  return std::move(*page);
}

std::expected<std::string, std::string> wiki_fetch_wikitext(std::string_view title) {
  auto page = wiki_fetch_page(core::open_static_cache(), std::string(title));
  if (!page) return std::unexpected(page.error());
  // Picks the text out with a fallback, so a stored value without `wikitext` gives an empty text
  // rather than an error.
  return read_wiki_page(*page, title).wikitext;
}

std::expected<std::vector<std::string>, std::string> wiki_prefix_search(std::string_view text) {
  auto answer =
      wiki_api_get({{"action", "query"}, {"list", "prefixsearch"}, {"pssearch", std::string(text)}, {"pslimit", "100"}});
  if (!answer) return std::unexpected(answer.error());
  return wiki_query_titles(*answer, "prefixsearch");
}

std::string wiki_title_slug(std::string_view title) {
  std::string underscored(title);
  // Must come before the encoding, which would turn blanks into "%20": "Gas sites?" becomes
  // "Gas_sites%3F". A "/" is among the kept marks, so subpage titles keep their slashes.
  std::ranges::replace(underscored, ' ', '_');
  return wiki_base() + "/" + base::percent_encode_keeping(underscored, PATH_SEGMENT_MARKS);
}

std::string wiki_main_page_url() { return wiki_base() + "/"; }

}  // namespace brelvix::app
