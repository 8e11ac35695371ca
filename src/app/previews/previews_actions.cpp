/*
 * Carries out the page's changes to the previews' settings. Each handler changes the stored
 * settings first and only then posts a reload, so the previews thread finds the new values when it
 * reads them. The wait watches a shared counter and gives up at a deadline; a reload that comes
 * late doesn't turn a stored change into an error.
 */
#include "app/previews/previews_actions.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/previews/pilot_order.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "base/clock.hpp"
#include "domain/previews/preview_layout.hpp"
#include "domain/previews/preview_settings_form.hpp"

namespace brelvix::app {
namespace {

constexpr auto RELOAD_POLL = std::chrono::milliseconds(20);
constexpr auto RELOAD_WAIT = std::chrono::seconds(2);

// The change stored, then the previews thread reloads it.
std::expected<void, std::string> store_and_reload(const std::function<void(domain::PreviewSettings&)>& change,
                                                  PreviewsShared& shared) {
  auto stored = update_preview_settings(change);
  if (!stored) return std::unexpected(stored.error());
  reload_previews_and_wait(shared);
  return {};
}

}  // namespace

void reload_previews_and_wait(PreviewsShared& shared) {
  if (!previews_running(shared)) return;
  // The count is read before the command is posted. Read afterwards, it could already include a
  // fast reload, and the loop would wait until the deadline.
  uint64_t before = shared.reload_count.load();
  post_previews_command({PreviewCommand::Kind::Reload}, shared);
  auto deadline = base::clock().monotonic_now() + RELOAD_WAIT;
  while (shared.reload_count.load() == before && base::clock().monotonic_now() < deadline) {
    base::clock().sleep_for(RELOAD_POLL);
  }
}

PreviewsAnswer handle_preview_settings_form(const base::QueryPairs& pairs, PreviewsShared& shared) {
  // The texts are checked before anything is stored; whether they read doesn't depend on it.
  if (auto checked = domain::apply_preview_settings_form({}, pairs); !checked) return {false, checked.error()};
  auto stored = update_preview_settings([&](domain::PreviewSettings& settings) {
    // The form is applied again here, to the settings as stored at this moment, so fields it
    // doesn't carry can keep their current values.
    if (auto changed = domain::apply_preview_settings_form(settings, pairs)) {
      settings = domain::normalize_preview_settings(std::move(*changed));
    }
  });
  if (!stored) return {false, "Couldn't save: " + stored.error()};
  if (!previews_running(shared)) return {true, "Saved. Previews run in the desktop app."};
  reload_previews_and_wait(shared);
  // Read after the wait because the reload registers the hotkeys; earlier, the list would describe
  // the previous keys.
  std::vector<std::string> failed = shared.failed_hotkeys.copy();
  if (failed.empty()) return {true, "Saved."};
  return {true, fmt::format("Saved. Another program already uses {}: pick another.", fmt::join(failed, ", "))};
}

std::expected<void, std::string> handle_preview_list_edit(std::string_view key, bool show, PreviewsShared& shared) {
  return store_and_reload(
      [&](domain::PreviewSettings& settings) {
        // Erasing first keeps the key from being listed twice when it is hidden again.
        std::erase(settings.hidden, key);
        if (!show) settings.hidden.emplace_back(key);
      },
      shared);
}

std::expected<void, std::string> preview_move_in_order(const std::vector<std::string>& names, PreviewsShared& shared) {
  return store_and_reload(
      [&](domain::PreviewSettings& settings) {
        settings.order = domain::preview_reorder(preview_pilot_order(settings.order), names);
      },
      shared);
}

// The text "Ann\r\n\r\nBob" gives "Ann" and "Bob". A carriage return at the very end, with no line
// feed after it, stays part of the last line.
std::vector<std::string> order_form_lines(std::string_view names) {
  std::vector<std::string> lines;
  while (!names.empty()) {
    size_t end = names.find('\n');
    std::string_view line = names.substr(0, end);
    names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

}  // namespace brelvix::app
