/*
 * Opens an item's market window in a pilot's game client and lends that opener, the clipboard and
 * the market marks to the trade ticket. Opening runs through fixed steps: choose a stored pilot,
 * check the login and scope, post to ESI as that pilot, then run the installed focus callback. A
 * step that fails returns its own message and the steps after it don't run. The callback is shared
 * state behind its own mutex, apart from the ticket lock.
 */
#include "app/market/ticket_effects.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/market/market_marks.hpp"
#include "app/market/own_hub_orders.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "platform/clipboard.hpp"

namespace brelvix::app {
namespace {

std::mutex focus_mutex;
std::function<void(std::string_view)> installed_focus;

void focus_after_open(std::string_view pilot) {
  // The callback is copied under the lock and called after the lock is released. A slow callback
  // then doesn't hold up install_focus_after_open, and one that calls it doesn't deadlock on the
  // non-recursive mutex.
  std::function<void(std::string_view)> focus;
  {
    std::lock_guard lock(focus_mutex);
    focus = installed_focus;
  }
  if (focus) focus(pilot);
}

// A given name must match exactly and has no fallback: an unknown name yields nullopt, so the
// window never opens as some other pilot. With an empty name the first "trader" wins even when a
// main stands before it in the list.
std::optional<core::Character> choose_pilot(const std::vector<core::Character>& pilots, std::string_view name) {
  auto first = [&](auto&& wanted) -> std::optional<core::Character> {
    auto found = std::ranges::find_if(pilots, wanted);
    if (found == pilots.end()) return std::nullopt;
    return *found;
  };
  if (!name.empty()) return first([&](const core::Character& pilot) { return pilot.name == name; });
  if (auto trader = first([](const core::Character& pilot) { return pilot.role == "trader"; })) return trader;
  return first([](const core::Character& pilot) { return pilot.main; });
}

domain::MarketOpenResult not_opened(std::string message, bool needs_grant = false) {
  return {std::move(message), false, needs_grant, ""};
}

class MarketTicketEffects final : public domain::TicketEffects {
 public:
  domain::MarketOpenResult open_in_game_market(std::string_view pilot, int64_t type_id) override {
    return app::open_in_game_market(pilot, type_id);
  }
  bool copy_to_clipboard(std::string_view text) override { return platform::copy_to_clipboard(text); }
  bool record_market_mark(std::string_view mode, const domain::TicketEntry& entry) override {
    return app::record_market_mark(mode, entry).has_value();
  }
};

}  // namespace

domain::MarketOpenResult open_in_game_market(std::string_view pilot_name, int64_t type_id) {
  auto store = core::load_character_store();
  if (!store) return not_opened(std::string(CHARACTER_FILE_UNREADABLE));
  std::optional<core::Character> pilot = choose_pilot(store->list(), pilot_name);
  if (!pilot) return not_opened("Unknown character.");
  bool scoped = std::ranges::find(pilot->scopes, OPEN_WINDOW_SCOPE) != pilot->scopes.end();
  // Checked before any ESI client is made. This is the one refusal that sets needs_grant, which
  // lets the caller tell a missing grant from other failures.
  if (pilot->needs_relogin || !scoped) {
    return not_opened(fmt::format("{} can open a market window after you grant it on EVE access.", pilot->name), true);
  }
  auto esi = core::esi_client_for_character(pilot->character_id);
  if (!esi) return not_opened(fmt::format("Couldn't use {}'s login.", pilot->name));
  auto opened = esi->post_json("/ui/openwindow/marketdetails", nlohmann::json::object(),
                               {{"type_id", std::to_string(type_id)}});
  if (!opened) return not_opened("Couldn't open it: " + opened.error().display_text());
  focus_after_open(pilot->name);
  return {fmt::format("Opened in {}'s client.", pilot->name), true, false, pilot->name};
}

void install_focus_after_open(std::function<void(std::string_view)> focus) {
  std::lock_guard lock(focus_mutex);
  installed_focus = std::move(focus);
}

domain::TicketEffects& ticket_effects() {
  static MarketTicketEffects effects;
  return effects;
}

}  // namespace brelvix::app
