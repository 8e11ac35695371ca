/*
 * Sends GETs to zKillboard under a wait kept per key. While the wait runs a request is refused
 * here without going out; otherwise it is sent, its answer is read, and the outcome clears or
 * renews the wait. The waits live in one process-wide table, filled from the saved State at first
 * use and copied back there after a change.
 */
#include "app/gank/zkb_access.hpp"

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "app/gank/gank_store.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "domain/gank/kill_classification.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr std::chrono::seconds ZKB_TIMEOUT{20};
constexpr std::chrono::seconds RETRY_PAUSE{2};

struct BackoffLimits {
  double base;
  double cap;
};

// In seconds: the feed key's waits stay between half a minute and a quarter of an hour as base and
// cap, while each other key gets a minute and an hour.
BackoffLimits limits_of(std::string_view key) {
  return key == ZKB_FEED_KEY ? BackoffLimits{30, 900} : BackoffLimits{60, 3600};
}

// The waits in memory: the authority once filled from `State` on first use. Never held
// together with `gank_state_lock`.
struct BackoffTable {
  // Guards both fields below. fill_once doesn't take it, so a caller must hold it already.
  std::mutex lock;
  bool filled = false;
  // The transparent comparison lets a string_view key be looked up without building a string.
  std::map<std::string, domain::BackoffWait, std::less<>> waits;

  // The flag is set before the read, so a State that fails to load isn't read again at each
  // request, only after zkb_backoff_forget.
  void fill_once() {
    if (filled) return;
    filled = true;
    // A State that can't be read leaves no waits.
    if (auto state = load_gank_state()) waits.insert(state->backoff.begin(), state->backoff.end());
  }
};

BackoffTable& backoff_table() {
  static BackoffTable table;
  return table;
}

// Our client names no causes of its own: the message says what failed.
std::string zkb_error_text(const core::http::HttpError& error) { return error.message; }

std::expected<core::http::Response, core::http::HttpError> send_get(const std::string& url) {
  core::http::Request request;
  request.url = url;
  request.user_agent = core::default_user_agent();
  request.timeouts.overall = ZKB_TIMEOUT;
  return core::http::send(request);
}

// Only a transport error counts as a dropped connection; an error of another kind is not worth a
// second try.
bool no_answer(const std::expected<core::http::Response, core::http::HttpError>& answer) {
  return !answer && answer.error().kind == core::http::HttpErrorKind::Transport;
}

bool is_header_text(std::string_view value) {
  for (unsigned char c : value) {
    if ((c < 0x20 || c > 0x7e) && c != '\t') return false;
  }
  return true;
}

}  // namespace

std::string_view zkb_backoff_key(std::string_view url) {
  return url.starts_with(core::service_base_url(core::Service::ZkbFeed)) ? ZKB_FEED_KEY : ZKB_API_KEY;
}

// Changes the table under its lock, copies it whole, and saves the copy once the lock is released.
void gank_record_outcome(std::string_view key, const ZkbOutcome& outcome) {
  std::map<std::string, domain::BackoffWait> saved;
  {
    BackoffTable& table = backoff_table();
    std::lock_guard hold(table.lock);
    table.fill_once();
    auto entry = table.waits.find(key);
    if (outcome.ok) {
      // The usual case, a success with no wait recorded, ends here and so writes nothing to State.
      if (entry == table.waits.end()) return;
      table.waits.erase(entry);
    } else {
      BackoffLimits limits = limits_of(key);
      // Takes the length of the last wait, not what is left of it, so failures in a row build on
      // each other even when the earlier wait has run out. 0 stands for a first failure.
      double previous = entry == table.waits.end() ? 0 : entry->second.delay;
      double delay = domain::gank_next_backoff(previous, limits.base, limits.cap, outcome.retry_after);
      // The end is kept as a Unix time so that it still holds after a restart: a delay of 60 set
      // at 1000 ends at 1060.
      table.waits.insert_or_assign(std::string(key), domain::BackoffWait{base::unix_now() + delay, delay});
    }
    saved.insert(table.waits.begin(), table.waits.end());
  }
  // The table stays the authority when this fails; the saved copy catches up at the next change.
  auto stored = update_gank_state([&saved](domain::State& state) { state.backoff = saved; });
  if (!stored) core::log("brelvix::gankers")->debug("zKillboard back-off not saved: {}", stored.error());
}

double gank_backoff_remaining(std::string_view key) {
  BackoffTable& table = backoff_table();
  std::lock_guard hold(table.lock);
  table.fill_once();
  auto entry = table.waits.find(key);
  if (entry == table.waits.end()) return 0;
  // A wait that has run out stays in the table for its delay: one ending at 1060 and asked about
  // at 1075 gives 0, not -15.
  return std::max(0.0, entry->second.until - base::unix_now());
}

std::optional<std::string> zkb_wait_sentence(std::string_view key) {
  double wait = gank_backoff_remaining(key);
  if (wait <= 0) return std::nullopt;
  // Rounded up, so 0.2 s left reads as 1 s and a running wait never reads as 0 s.
  return fmt::format("waiting {:.0f} s before asking again (it was slow or refused)", std::ceil(wait));
}

void zkb_backoff_forget() {
  BackoffTable& table = backoff_table();
  std::lock_guard hold(table.lock);
  // Clearing the flag alone would not do: the refill uses insert, which keeps the entries already
  // there.
  table.waits.clear();
  table.filled = false;
}

std::optional<double> zkb_retry_after(const core::http::Response& response) {
  auto value = response.header("Retry-After");
  if (!value || !is_header_text(*value)) return std::nullopt;
  return base::parse_f64(base::trim_ascii(*value));
}

namespace {

// The answer to a GET through the key's back-off, asked once more after a dropped connection;
// the error when none came, which counts against the key.
std::expected<core::http::Response, std::string> zkb_send(const std::string& url, std::string_view key) {
  // Returns before an outcome is recorded, so asking during a wait doesn't lengthen it.
  if (auto waiting = zkb_wait_sentence(key)) return std::unexpected(std::move(*waiting));
  auto answer = send_get(url);
  if (no_answer(answer)) {
    core::log("brelvix::gankers")->debug("zKillboard retry after: {}", zkb_error_text(answer.error()));
    base::clock().sleep_for(RETRY_PAUSE);
    answer = send_get(url);
  }
  // No answer twice, or an answer whose body broke off.
  if (!answer) {
    // Both tries together count as one failure.
    gank_record_outcome(key, ZkbOutcome::failure());
    return std::unexpected(zkb_error_text(answer.error()));
  }
  return std::move(*answer);
}

constexpr std::string_view NOT_JSON = "zKillboard's answer is not JSON";

}  // namespace

// Records only answers that arrived; zkb_send has already counted a request that got none, so no
// request counts twice.
ZkbAnswer zkb_get_json(const std::string& url) {
  std::string_view key = zkb_backoff_key(url);
  auto response = zkb_send(url, key);
  if (!response) return std::unexpected(response.error());
  ZkbReading reading = read_zkb_answer(*response);
  gank_record_outcome(key, reading.outcome);
  return std::move(reading.answer);
}

ZkbElementAnswer zkb_get_element(const std::string& url, core::JsonDomReader& reader) {
  std::string_view key = zkb_backoff_key(url);
  auto response = zkb_send(url, key);
  if (!response) return std::unexpected(response.error());
  if (response->status != 200) {
    // Only a 200 is read as JSON: the rest mean the same for both readings.
    ZkbReading reading = read_zkb_answer(*response);
    gank_record_outcome(key, reading.outcome);
    if (!reading.answer) return std::unexpected(reading.answer.error());
    // Of the statuses other than 200, only 404 gets this far, as the others came back with an
    // error text.
    return std::nullopt;
  }
  auto element = reader.parse(response->body);
  gank_record_outcome(key, element ? ZkbOutcome::success() : ZkbOutcome::failure());
  if (!element) return std::unexpected(std::string(NOT_JSON));
  return *element;
}

ZkbReading read_zkb_answer(const core::http::Response& response) {
  if (response.status == 200) {
    // With exceptions off, bad text gives a discarded value instead of a throw. A top-level array
    // has no members to find, so it passes the refusal check below and counts as a success.
    json body = json::parse(response.body, nullptr, false);
    if (body.is_discarded()) {
      return {std::unexpected(std::string(NOT_JSON)), ZkbOutcome::failure()};
    }
    // zKillboard refuses a request with a 200 whose object names the error.
    if (auto refusal = body.find("error"); refusal != body.end()) {
      // An error member that isn't a string is shown as its JSON text, since get would throw on
      // it.
      std::string text = refusal->is_string() ? refusal->get<std::string>() : refusal->dump();
      return {std::unexpected(std::move(text)), ZkbOutcome::failure()};
    }
    return {std::optional<json>(std::move(body)), ZkbOutcome::success()};
  }
  // The empty optional means a missing page; a body of JSON null would be a filled one.
  if (response.status == 404) return {std::optional<json>(), ZkbOutcome::success()};
  return {std::unexpected(fmt::format("zKillboard answered {}", response.status)),
          ZkbOutcome::failure(zkb_retry_after(response))};
}

}  // namespace brelvix::app
