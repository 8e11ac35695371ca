/*
 * Builds the calls to ESI, sends them and reads their answers. GETs run from get_json through get
 * and get_answer to send; writes reach the same send through send_json_body or delete_request, so
 * the path check, outage check, throttling and retries sit in one place. send hands back an answer
 * whatever its status, and its callers turn 400 and above into an EsiError. get_answer puts the
 * memory cache in front of send, under keys that begin with who asks. Failures travel back as the
 * error side of std::expected.
 */
#include "core/esi/esi_client.hpp"

#include <chrono>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/unicode.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/esi/esi_headers.hpp"
#include "core/esi/esi_memory_cache.hpp"
#include "core/esi/esi_outage.hpp"
#include "core/esi/esi_throttle.hpp"
#include "core/settings.hpp"

namespace brelvix::core {
namespace {

// The limit of one attempt, used both for connecting and for the whole exchange. With three
// retries a call can block its thread for 4 x 30 = 120 seconds, plus the waits between attempts.
constexpr std::chrono::seconds REQUEST_TIMEOUT{30};

// Statuses worth another attempt. 429 and 504 are retried but still count as an answer, so they
// don't make ESI count as down; a 500 or a 404 goes back to the caller at once.
bool is_retry_status(long status) { return status == 429 || status == 502 || status == 503 || status == 504; }

// What ESI answers while it is down, as a whole (a 504 is one slow route).
bool is_down_status(long status) { return status == 502 || status == 503; }

uint16_t status_of(const http::Response& response) { return static_cast<uint16_t>(response.status); }

// An empty value means that the parameter is not sent. esi_cache_key drops the same pairs, so a
// request and its cache key agree; the two rules must change together.
base::QueryPairs without_empty_values(const base::QueryPairs& query) {
  base::QueryPairs kept;
  for (const auto& pair : query) {
    if (!pair.second.empty()) kept.push_back(pair);
  }
  return kept;
}

// ESI's own "error" text, when the body is an object carrying one.
std::optional<std::string> esi_error_text(std::string_view body) {
  nlohmann::json value = esi_body_json(body);
  if (!value.is_object()) return std::nullopt;
  auto error = value.find("error");
  if (error == value.end() || !error->is_string()) return std::nullopt;
  return error->get<std::string>();
}

// A GET failure names ESI's own "error" text when the body carries one.
std::string get_error_message(std::string_view body) {
  // Without that text the whole body becomes the message, made into valid UTF-8 first because a
  // server may send any bytes.
  return esi_error_text(body).value_or(base::lossy_utf8(body));
}

// "HTTP 503: The datasource tranquility is temporarily unavailable"; the status alone when the
// body carries no "error" text (a proxy's page of HTML).
std::string down_reason(const http::Response& response) {
  auto text = esi_error_text(response.body);
  return text ? fmt::format("HTTP {}: {}", response.status, *text) : fmt::format("HTTP {}", response.status);
}

}  // namespace

std::optional<std::string> esi_down_sentence() { return esi_outage_sentence(service_base_url(Service::Esi)); }

std::string with_esi_down_sentence_of_now(std::string_view text) {
  std::optional<std::string> now = esi_down_sentence();
  // With no pause now the text goes back unchanged, old sentences included.
  if (!now) return std::string(text);
  std::string out;
  // `at` is the first byte of `text` not yet dealt with. For a sentence that starts at 10 and has
  // its ")." at 60, bytes 0 to 9 are copied, the sentence of now is added and the search goes on
  // from 62.
  size_t at = 0;
  for (size_t start = text.find(ESI_DOWN_OPENING); start != std::string_view::npos;
       start = text.find(ESI_DOWN_OPENING, at)) {
    // A sentence of the pause ends with its reason in parentheses and a full stop.
    size_t end = text.find(").", start);
    // A sentence cut off before its end can't be measured, so it stays as it is, with all that
    // follows it.
    if (end == std::string_view::npos) break;
    out.append(text.substr(at, start - at)).append(*now);
    at = end + 2;
  }
  // Copies what follows the last replaced sentence, or the whole text when none was found.
  return out.append(text.substr(at));
}

// get_answer puts this in front of the cache key, which keeps one pilot's answers apart from
// another's and from the public ones. It asks the token source, so the call can cost whatever
// fetching a token costs.
std::string EsiClient::asker() const { return token_source_ ? esi_cache_identity((*token_source_)()) : std::string(); }

nlohmann::json esi_body_json(std::string_view body) {
  // The last argument turns exceptions off; a parse error then gives a discarded value, which is
  // swapped for an ordinary null that callers can test. A body that is the literal null looks the
  // same to them.
  nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  return value.is_discarded() ? nlohmann::json() : value;
}

// send appends the path directly to the base address, so the slash between the two has to come
// from here: "status" becomes "/status".
std::string esi_request_path(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  return fmt::format("/{}", path);
}

// Asks the token source on every call, which is how a retry can carry a newer token than the
// attempt before it.
http::Headers esi_auth_headers(const std::optional<TokenSource>& token_source) {
  if (!token_source) return {};
  std::string value = fmt::format("Bearer {}", (*token_source)());
  // A line break in the value would end the header early. Such a request goes out without
  // authorisation instead of failing here.
  if (!is_valid_header_value(value)) return {};
  return {{"Authorization", std::move(value)}};
}

// The User-Agent is built once, so a contact saved later reaches only clients created after it.
// Both errors carry an empty path because no request was being made.
std::expected<EsiClient, EsiError> EsiClient::create(std::optional<TokenSource> token_source) {
  std::string contact = config_read()->contact;
  if (auto missing = contact_missing_message(contact)) return std::unexpected(EsiError::plain("", std::string(*missing)));
  std::string user_agent = fmt::format("brelvix/{} ({})", PROGRAM_VERSION, contact);
  if (!is_valid_header_value(user_agent)) {
    return std::unexpected(EsiError::plain("", std::string(CONTACT_NOT_SENDABLE_MESSAGE)));
  }
  return EsiClient(std::move(token_source), service_base_url(Service::Esi), std::move(user_agent));
}

std::expected<EsiClient, EsiError> EsiClient::anonymous() { return create(std::nullopt); }

// Checks only for what could change the host or break the request line; the leading slash is
// expected from esi_request_path.
bool is_plain_esi_path(std::string_view path) {
  if (path.starts_with("//") || path.find("://") != std::string_view::npos) return false;
  for (char c : path) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and pass for control
    // characters. As unsigned values they are let through.
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// Checks the path, asks whether ESI counts as down, then makes up to retries_ + 1 attempts. A
// response from here can still be a 4xx or 5xx, so every caller has to look at the status.
std::expected<http::Response, EsiError> EsiClient::send(const Outgoing& outgoing) const {
  // The path is appended to ESI's own address; anything that could name another host (or be
  // read as one by a proxy or a lenient parser) would hand the pilot's token to it.
  if (!is_plain_esi_path(outgoing.path)) {
    return std::unexpected(EsiError::plain(outgoing.path, "that is not a path on ESI; nothing was sent"));
  }
  http::Request request;
  request.method = outgoing.method;
  request.url = base_url_ + outgoing.path;
  // Outgoing only borrows the query, and its pointer is null by default: each caller must set it
  // to pairs that live until send returns.
  if (std::string query = base::www_form_urlencode(without_empty_values(*outgoing.query)); !query.empty()) {
    request.url += "?" + query;
  }
  request.body = outgoing.body;
  request.user_agent = user_agent_;
  request.timeouts.connect = REQUEST_TIMEOUT;
  request.timeouts.overall = REQUEST_TIMEOUT;
  // Asked once, before the first attempt, so a call made during a pause fails without touching the
  // network.
  if (auto refusal = esi_outage_refusal(base_url_)) return std::unexpected(EsiError::down(outgoing.path, *refusal));
  // Whether an attempt got an answer other than "down"; without one the call finds ESI down.
  bool answered = false;
  for (uint32_t attempt = 0;; ++attempt) {
    // The headers are rebuilt for each attempt because the token may have changed. The extra
    // headers are copied, not moved, as the next attempt needs them again.
    request.headers = {{"X-Compatibility-Date", std::string(ESI_COMPATIBILITY_DATE)}, {"Accept-Language", "en"}};
    for (http::Header& header : esi_auth_headers(token_source_)) request.headers.push_back(std::move(header));
    request.headers.insert(request.headers.end(), outgoing.extra_headers.begin(), outgoing.extra_headers.end());
    // Attempts count from 0, so with retries_ at 3 the fourth request, attempt 3, is the last.
    bool last = attempt >= retries_;
    auto response = http::send(request);
    if (!response) {
      // A body that broke off is never retried: the answer came, its reading failed.
      if (response.error().kind == http::HttpErrorKind::Body) {
        esi_outage_answered(base_url_);
        return std::unexpected(EsiError::plain(outgoing.path, response.error().message));
      }
      if (last) return std::unexpected(EsiError::down(outgoing.path, esi_outage_down(base_url_, response.error().message)));
      // Waits 1, 2 and 4 seconds after attempts 0, 1 and 2; there are no headers to take a wait
      // from.
      esi_sleep_seconds(std::ldexp(1.0, static_cast<int>(attempt)));
      continue;
    }
    // Comes before the status is judged, so that the limits reported with an error answer count
    // too.
    esi_throttle_from_headers(response->headers);
    if (!is_down_status(response->status)) answered = true;
    if (last || !is_retry_status(response->status)) {
      // Four 503 answers end as a down error. After 429, 503, 503, 503 ESI did answer once, so the
      // last 503 is returned as a response and becomes an ordinary EsiError in the caller.
      if (!answered) return std::unexpected(EsiError::down(outgoing.path, esi_outage_down(base_url_, down_reason(*response))));
      esi_outage_answered(base_url_);
      return std::move(*response);
    }
    esi_sleep_seconds(esi_retry_wait_seconds(response->headers, attempt));
  }
}

// Answers from the cache while the entry is fresh, otherwise asks ESI, with the entry's ETag if it
// has one. With Skip there is no key and no entry, so nothing is looked up, revalidated or stored.
std::expected<std::shared_ptr<const EsiCacheEntry>, EsiError> EsiClient::get_answer(
    std::string_view path, const base::QueryPairs& query, EsiMemoryCache cache) const {
  std::string sent_path = esi_request_path(path);
  const bool cached = cache == EsiMemoryCache::Use;
  std::string key;
  std::shared_ptr<const EsiCacheEntry> entry;
  if (cached) {
    key = esi_cache_key(asker(), sent_path, query);
    entry = esi_memory_cache_find(key);
    // An entry stored without an expiry time has 0 here and is never served unasked; it is kept
    // for its ETag.
    if (entry && entry->expires > base::unix_now()) return entry;
  }

  Outgoing outgoing{"GET", sent_path, &query, {}, {}};
  if (entry && entry->etag && is_valid_header_value(*entry->etag)) {
    outgoing.extra_headers.push_back({"If-None-Match", *entry->etag});
  }
  auto response = send(outgoing);
  if (!response) return std::unexpected(response.error());

  if (response->status == 304 && entry) {
    // Readers may still hold the old entry, so a new one is built instead of changing it. It keeps
    // the old status and body, so callers never see the 304, and takes its expiry from the new
    // headers.
    auto revalidated = std::make_shared<const EsiCacheEntry>(
        EsiCacheEntry{entry->status, merge_revalidated_headers(entry->headers, response->headers), entry->body,
                      entry->etag, esi_cache_expires(response->headers, base::unix_now())});
    esi_memory_cache_store(key, revalidated);
    return revalidated;
  }
  if (response->status >= 400) {
    return std::unexpected(EsiError::make(status_of(*response), sent_path, get_error_message(response->body)));
  }
  // The ETag and the expiry must be read before the headers are moved into the entry below, and
  // the body's size before the body is.
  std::optional<std::string> etag = esi_cache_etag(response->headers);
  double expires = esi_cache_expires(response->headers, base::unix_now());
  // Without an ETag or an expiry time a stored answer could be neither revalidated nor served, so
  // it isn't kept. One that is too large is still returned to the caller.
  bool kept = cached && (etag || expires > 0) && response->body.size() <= ESI_CACHE_MAX_BODY_BYTES;
  auto answer = std::make_shared<const EsiCacheEntry>(EsiCacheEntry{
      status_of(*response), std::move(response->headers), std::move(response->body), std::move(etag), expires});
  if (kept) esi_memory_cache_store(key, answer);
  return answer;
}

// Parses the body on every call, cache hits included, and copies the headers, since the entry is
// shared and const.
std::expected<EsiResponse, EsiError> EsiClient::get(std::string_view path, const base::QueryPairs& query) const {
  auto answer = get_answer(path, query, EsiMemoryCache::Use);
  if (!answer) return std::unexpected(answer.error());
  const EsiCacheEntry& entry = **answer;
  return EsiResponse{esi_body_json(entry.body), entry.headers, entry.status};
}

std::expected<nlohmann::json, EsiError> EsiClient::get_json(std::string_view path, const base::QueryPairs& query) const {
  auto response = get(path, query);
  if (!response) return std::unexpected(response.error());
  return std::move(response->body);
}

// Stricter than esi_body_json: a body that doesn't parse is an error here, carrying the answer's
// status even when that is a success.
std::expected<nlohmann::json, EsiError> esi_response_json(const http::Response& response, std::string_view path) {
  uint16_t status = status_of(response);
  if (status >= 400) return std::unexpected(EsiError::make(status, std::string(path), base::lossy_utf8(response.body)));
  try {
    return nlohmann::json::parse(response.body);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(EsiError::make(status, std::string(path), error.what()));
  }
}

// Goes through the same retry loop as a GET, so one call may send its body up to four times. Only
// a 204 may come without a body; an empty 200 fails to parse and is returned as an error.
std::expected<std::optional<nlohmann::json>, EsiError> EsiClient::send_json_body(std::string method,
                                                                                  std::string_view path,
                                                                                  const nlohmann::json& body,
                                                                                  const base::QueryPairs& query) const {
  Outgoing outgoing{std::move(method), esi_request_path(path), &query, compact_json(body),
                    {{"Content-Type", "application/json"}}};
  auto response = send(outgoing);
  if (!response) return std::unexpected(response.error());
  if (response->status == 204) return std::nullopt;
  auto value = esi_response_json(*response, outgoing.path);
  if (!value) return std::unexpected(value.error());
  return std::optional<nlohmann::json>(std::move(*value));
}

std::expected<std::optional<nlohmann::json>, EsiError> EsiClient::post_json(std::string_view path,
                                                                             const nlohmann::json& body,
                                                                             const base::QueryPairs& query) const {
  return send_json_body("POST", path, body, query);
}

std::expected<std::optional<nlohmann::json>, EsiError> EsiClient::put_json(std::string_view path,
                                                                            const nlohmann::json& body,
                                                                            const base::QueryPairs& query) const {
  return send_json_body("PUT", path, body, query);
}

// A status below 400 other than 204 must still carry JSON, which is parsed as a check and then
// dropped.
std::expected<void, EsiError> EsiClient::delete_request(std::string_view path, const base::QueryPairs& query) const {
  Outgoing outgoing{"DELETE", esi_request_path(path), &query, {}, {}};
  auto response = send(outgoing);
  if (!response) return std::unexpected(response.error());
  if (response->status == 204) return {};
  auto value = esi_response_json(*response, outgoing.path);
  if (!value) return std::unexpected(value.error());
  return {};
}

}  // namespace brelvix::core
