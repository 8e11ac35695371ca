/*
 * Turns two stored JSON documents into typed records and back. Both load functions go through one
 * reader, which keeps a failed read apart from an absent key: the first reaches the caller as an
 * error, the second as a default record. The update functions run the caller's change inside the
 * settings store's own update callback; state changes also take a process-wide mutex first.
 */
#include "app/gank/gank_store.hpp"

#include <fmt/format.h>

#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::app {
namespace {

std::expected<std::optional<std::string>, std::string> stored_text(std::string_view key, std::string_view what) {
  auto text = core::settings_get_text(core::app_db_path(), key);
  if (!text) return std::unexpected(fmt::format("Couldn't read the gank watch {}: {}", what, text.error()));
  return text;
}

}  // namespace

std::expected<domain::Cfg, std::string> load_gank_cfg() {
  auto text = stored_text(GANK_CFG_KEY, "settings");
  if (!text) return std::unexpected(text.error());
  if (!*text) return domain::Cfg{};
  return domain::parse_gank_cfg(**text).value_or(domain::Cfg{});
}

std::expected<domain::State, std::string> load_gank_state() {
  auto text = stored_text(GANK_STATE_KEY, "state");
  if (!text) return std::unexpected(text.error());
  if (!*text) return domain::State{};
  return domain::read_stored_gank_state(**text);
}

// Replaces the whole document without reading it, so a change based on an earlier load belongs in
// update_gank_cfg instead.
std::expected<void, std::string> save_gank_cfg(const domain::Cfg& cfg) {
  return core::pref_put(GANK_CFG_KEY, domain::serialize_gank_cfg(cfg));
}

std::expected<domain::Cfg, std::string> update_gank_cfg(const GankCfgChange& change) {
  // Declared outside the callback so that the record just serialized can be returned without a
  // second read.
  domain::Cfg cfg;
  auto stored = core::pref_update_text(GANK_CFG_KEY, [&](const std::optional<std::string>& text) {
    cfg = text ? domain::parse_gank_cfg(*text).value_or(domain::Cfg{}) : domain::Cfg{};
    if (auto changed = change(cfg); !changed) return std::expected<core::Json, std::string>(std::unexpect, changed.error());
    return std::expected<core::Json, std::string>(domain::serialize_gank_cfg(cfg));
  });
  if (!stored) return std::unexpected(stored.error());
  return cfg;
}

std::mutex& gank_state_lock() {
  static std::mutex lock;
  return lock;
}

// The mutex isn't recursive: a caller already holding gank_state_lock, or a change that calls this
// again, would lock it twice on one thread.
std::expected<domain::State, std::string> update_gank_state(const GankStateChange& change) {
  std::lock_guard hold(gank_state_lock());
  domain::State state;
  auto stored = core::pref_update_text(GANK_STATE_KEY, [&](const std::optional<std::string>& text) {
    state = text ? domain::read_stored_gank_state(*text) : domain::State{};
    change(state);
    return std::expected<core::Json, std::string>(domain::serialize_gank_state(state));
  });
  if (!stored) return std::unexpected(stored.error());
  return state;
}

}  // namespace brelvix::app
