// The one way to zKillboard, for the live feed, the history sweep, the fittings' recent
// losses and Who lives here: a GET that tells a JSON answer from a missing page and from a
// failure, tries once more after a dropped connection, and keeps zKillboard from being asked
// again too soon after it was slow or refused. The wait is kept per key ("feed" for the live
// feed, "api" for everything else), in memory for the process and in `State.backoff` so that
// it outlives a restart. It is a time to refuse requests until, never a sleep.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/http/http_client.hpp"
#include "core/json_dom_reader.hpp"

namespace brelvix::app {

inline constexpr std::string_view ZKB_FEED_KEY = "feed";
inline constexpr std::string_view ZKB_API_KEY = "api";

// "feed" for an address that begins with the live feed's base address, else "api".
std::string_view zkb_backoff_key(std::string_view url);

// What one request came to, for the back-off.
struct ZkbOutcome {
  bool ok = true;
  std::optional<double> retry_after;  // seconds, from a refused answer

  static ZkbOutcome success() { return {}; }
  static ZkbOutcome failure(std::optional<double> retry_after = std::nullopt) { return {false, retry_after}; }
};

// A success clears the key's wait; a failure starts or lengthens it and saves the table into
// `State`.
void gank_record_outcome(std::string_view key, const ZkbOutcome& outcome);

// Seconds still to wait before asking for the key; 0 when a request may go now.
double gank_backoff_remaining(std::string_view key);

// While the key's wait runs, the sentence a request for it fails with ("waiting 60 s before
// asking again (it was slow or refused)"); none when a request may go now.
std::optional<std::string> zkb_wait_sentence(std::string_view key);

// Drops the waits held in memory, so that the next use reads them from `State` again, as a
// new process does.
void zkb_backoff_forget();

// A JSON answer, none for a page zKillboard doesn't have (404), or the error text.
using ZkbAnswer = std::expected<std::optional<nlohmann::json>, std::string>;
ZkbAnswer zkb_get_json(const std::string& url);

// The same GET with a JSON answer read by `reader` (simdjson with nlohmann's acceptance), for
// the live feed's packages: the element is valid until the reader's next use.
using ZkbElementAnswer = std::expected<std::optional<simdjson::dom::element>, std::string>;
ZkbElementAnswer zkb_get_element(const std::string& url, core::JsonDomReader& reader);

// What one answer of zKillboard means, and how it counts for the back-off: a 200 that is
// JSON and a 404 are successes (the live feed's 404 means caught up), anything else a
// failure, with the answer's Retry-After unless it is a 200. A 200 whose object has an
// `error` member is zKillboard's refusal: a failure with its text.
struct ZkbReading {
  ZkbAnswer answer;
  ZkbOutcome outcome;
};
ZkbReading read_zkb_answer(const core::http::Response& response);

// The Retry-After header as a number of seconds; none when it is missing, holds anything but
// visible ASCII and tabs, or isn't a decimal number once trimmed (a date is none).
std::optional<double> zkb_retry_after(const core::http::Response& response);

}  // namespace brelvix::app
