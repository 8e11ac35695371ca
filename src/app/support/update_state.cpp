/*
 * Keeps the outcome of the last update check in one process-wide optional guarded by a mutex.
 * check_for_update does the download and the parsing with no lock held, then replaces the whole
 * state in one step, so readers aren't held up by the network and don't see half of a new outcome.
 * The other functions answer from a copy of that state or from the stored preference.
 */
#include "app/support/update_state.hpp"

#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/support/update_feed.hpp"
#include "app/support/update_staging.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/log.hpp"
#include "core/settings.hpp"

namespace brelvix::app {
namespace {

std::mutex state_mutex;
std::optional<UpdateState> state;

void set_state(UpdateState next) {
  std::lock_guard lock(state_mutex);
  state = std::move(next);
}

std::expected<std::optional<domain::Release>, std::string> read_feed(const std::string& url) {
  FetchOptions options = update_fetch_options(MAX_FEED_BYTES);
  options.headers.push_back({"Accept", "application/vnd.github+json"});
  auto body = fetch_bounded(url, options);
  if (!body) {
    if (body.error().too_big) return std::unexpected(std::string("The update feed is far bigger than it should be."));
    return std::unexpected(body.error().message);
  }
  nlohmann::json feed;
  try {
    feed = nlohmann::json::parse(*body);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(fmt::format("The update feed isn't JSON: {}", error.what()));
  }
  return domain::parse_release_feed(feed, core::PROGRAM_VERSION);
}

}  // namespace

void check_for_update() {
  static std::once_flag purged;
  // Runs once per process and ahead of the address and preference tests, so the folders are purged
  // even where no check follows.
  std::call_once(purged, purge_old_update_folders);
  auto url = update_feed_url();
  if (!url || !update_checks_on()) return;
  auto found = read_feed(*url);
  if (!found) {
    // A failure also drops a release found earlier: the new state has none, so current_update
    // gives nothing until a later check succeeds.
    set_state(UpdateState{std::nullopt, base::unix_now(), found.error()});
    return;
  }
  // The version is logged before the next statement moves the release out of `found`.
  if (*found) core::log("brelvix::update")->info("update available: {}", (*found)->version);
  set_state(UpdateState{std::move(*found), base::unix_now(), std::nullopt});
}

std::optional<domain::Release> current_update() {
  std::lock_guard lock(state_mutex);
  return state ? state->release : std::nullopt;
}

std::string update_available_note() {
  auto release = current_update();
  return release ? fmt::format("Update {} available", release->version) : std::string();
}

std::optional<UpdateState> current_update_state() {
  std::lock_guard lock(state_mutex);
  return state;
}

bool update_checks_on() {
  nlohmann::json updates = core::pref_get("updates");
  if (!updates.is_object()) return true;
  // Looking up a member is meaningful only on an object, so any other stored value has already
  // been answered as "on".
  auto check = updates.find("check");
  return check == updates.end() || !check->is_boolean() || check->get<bool>();
}

std::expected<std::string, std::string> set_update_checks(bool on) {
  auto stored = core::pref_put("updates", nlohmann::json{{"check", on}});
  if (!stored) return std::unexpected(stored.error());
  return std::string(on ? "Update checks are on." : "Update checks are off.");
}

}  // namespace brelvix::app
