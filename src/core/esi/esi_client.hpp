// EsiClient: the one way the system talks to ESI. It sends the contact in the User-Agent and
// the compatibility date, the pilot's bearer token when it has a token source, slows down on
// the error and rate limits, retries transport failures and "come back later" statuses, keeps
// GET answers in the memory cache and joins or streams paged lists. Every call blocks its
// thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_error.hpp"
#include "base/form_encoding.hpp"
#include "core/http/http_client.hpp"

namespace brelvix::core {

inline constexpr std::string_view CONTACT_NOT_SENDABLE_MESSAGE =
    "EVE_CONTACT can't be sent as a User-Agent. Open /access and save a plain email or URL.";

struct EsiCacheEntry;

// Called for every attempt (and once for a GET's cache key) for the access token to send;
// empty text when there is none. May be called from any thread.
using TokenSource = std::function<std::string()>;

struct EsiResponse {
  // JSON null when the body is not JSON.
  nlohmann::json body;
  http::Headers headers;
  uint16_t status = 0;
};

// One page of a paged list with its body unread, valid while the visitor runs.
struct EsiPageBody {
  std::string_view body;
  const http::Headers& headers;
  uint16_t status;
};

// Whether a GET may be answered from the memory cache and leave its answer there. A list read
// once per scan (a region's market is some 300 pages) skips it: its pages would only sit in
// memory until they expire.
enum class EsiMemoryCache { Use, Skip };

class EsiClient {
 public:
  // Fails before any request when the contact is unset or can't be a header value.
  static std::expected<EsiClient, EsiError> create(std::optional<TokenSource> token_source);
  static std::expected<EsiClient, EsiError> anonymous();

  // The cached GET.
  std::expected<EsiResponse, EsiError> get(std::string_view path, const base::QueryPairs& query = {}) const;
  std::expected<nlohmann::json, EsiError> get_json(std::string_view path, const base::QueryPairs& query = {}) const;

  // Every page that X-Pages announces, joined into one array in page order.
  std::expected<EsiResponse, EsiError> get_all_pages(std::string_view path, const base::QueryPairs& query = {}) const;
  // The same pages handed to `visit` one at a time as they come, so a long list is never held
  // whole: page 1 as asked, then pages 2 up to its X-Pages count. A first page that is not an
  // array is the only one; a failing page fails the call after the pages before it.
  using PageVisitor = std::function<void(EsiResponse& page)>;
  std::expected<void, EsiError> visit_all_pages(std::string_view path, const base::QueryPairs& query,
                                                const PageVisitor& visit) const;
  // The same pages with their bodies unread, for readers that parse them their own way. The
  // visitor says whether the page holds a list (a JSON array): after a first page that does
  // not, no other page is asked for.
  using PageBodyVisitor = std::function<bool(const EsiPageBody& page)>;
  std::expected<void, EsiError> visit_page_bodies(std::string_view path, const base::QueryPairs& query,
                                                  const PageBodyVisitor& visit,
                                                  EsiMemoryCache cache = EsiMemoryCache::Use) const;
  std::expected<nlohmann::json, EsiError> get_all_pages_json(std::string_view path,
                                                              const base::QueryPairs& query = {}) const;

  // None for a 204 answer.
  std::expected<std::optional<nlohmann::json>, EsiError> post_json(std::string_view path, const nlohmann::json& body,
                                                                    const base::QueryPairs& query = {}) const;
  std::expected<std::optional<nlohmann::json>, EsiError> put_json(std::string_view path, const nlohmann::json& body,
                                                                   const base::QueryPairs& query = {}) const;
  std::expected<void, EsiError> delete_request(std::string_view path, const base::QueryPairs& query = {}) const;

  // Who asks, as the memory cache keys its answers: "char:{id}|" for a pilot's token,
  // "token:{hash}|" for another token, empty for a public client.
  std::string asker() const;

  // Posts at most 1000 ids to /universe/names and puts the names into `names` as they come;
  // a 404 halves the list until the ids ESI can't name stand alone and are skipped.
  std::expected<void, EsiError> resolve_names(const std::vector<int64_t>& ids,
                                              std::map<int64_t, std::string>& names) const;

 private:
  EsiClient(std::optional<TokenSource> token_source, std::string base_url, std::string user_agent)
      : token_source_(std::move(token_source)), base_url_(std::move(base_url)), user_agent_(std::move(user_agent)) {}

  struct Outgoing {
    std::string method;
    std::string path;
    const base::QueryPairs* query = nullptr;
    std::string body;
    http::Headers extra_headers;
  };
  // The cached GET's answer, shared with the memory cache when it is kept there.
  std::expected<std::shared_ptr<const EsiCacheEntry>, EsiError> get_answer(std::string_view path,
                                                                            const base::QueryPairs& query,
                                                                            EsiMemoryCache cache) const;
  // The attempt loop; the answer of the last attempt whatever its status.
  std::expected<http::Response, EsiError> send(const Outgoing& outgoing) const;
  std::expected<std::optional<nlohmann::json>, EsiError> send_json_body(std::string method, std::string_view path,
                                                                         const nlohmann::json& body,
                                                                         const base::QueryPairs& query) const;

  std::optional<TokenSource> token_source_;
  std::string base_url_;
  std::string user_agent_;
  uint32_t retries_ = 3;
};

// While ESI counts as down (core/esi/esi_outage.hpp), the sentence its calls fail with; none
// otherwise. Asks nothing and changes nothing: for pages that show what background work read.
std::optional<std::string> esi_down_sentence();

// `text` as it reads now: each sentence of the pause in it, kept from when ESI was found down
// (a scan's error, a sync's note), becomes ESI's sentence of the moment while ESI counts as
// down, so that the time to the next ask is never a stale one.
std::string with_esi_down_sentence_of_now(std::string_view text);

// The body as JSON; null when it is not JSON.
nlohmann::json esi_body_json(std::string_view body);

// Path with a leading "/" ("" becomes "/").
std::string esi_request_path(std::string_view path);

// A path that can only be a route on ESI: no "//" at its start, no "://", no backslash and no
// control character. The client sends nothing for any other.
bool is_plain_esi_path(std::string_view path);

// The Authorization header of one attempt; none without a token source or for a token that
// can't be a header value.
http::Headers esi_auth_headers(const std::optional<TokenSource>& token_source);

// The result of a POST, PUT or DELETE answer other than 204.
std::expected<nlohmann::json, EsiError> esi_response_json(const http::Response& response, std::string_view path);

}  // namespace brelvix::core
