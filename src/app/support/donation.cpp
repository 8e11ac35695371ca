/*
 * Helps the player give to the support character: copies the name, chooses a stored pilot, opens
 * the character's info window through ESI and brings that pilot's client forward. When no pilot
 * can do it or the call fails, the answer falls back to instructions for doing it by hand; only a
 * missing support character gives false. The clipboard, the client list and the focus come in as
 * hooks, shared under one mutex.
 */
#include "app/support/donation.hpp"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "app/support/site_check.hpp"
#include "core/esi/client_builders.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view OPEN_WINDOW_SCOPE = "esi-ui.open_window.v1";
constexpr size_t MAX_COPIED_NAME_BYTES = 500;

std::mutex hooks_mutex;
DonationHooks installed_hooks;

DonationHooks current_hooks() {
  std::lock_guard lock(hooks_mutex);
  // Works on a copy, so the hooks run after the lock is released. The defaults below make each one
  // callable, as calling an empty `std::function` throws.
  DonationHooks hooks = installed_hooks;
  if (!hooks.copy_to_clipboard) hooks.copy_to_clipboard = [](std::string_view) { return false; };
  if (!hooks.running_client_names) hooks.running_client_names = [] { return std::vector<std::string>(); };
  if (!hooks.focus_pilot_client) hooks.focus_pilot_client = [](std::string_view) {};
  return hooks;
}

std::vector<core::Character> stored_pilots() {
  auto store = core::load_character_store();
  // A store that can't be loaded counts as one without pilots.
  return store ? store->list() : std::vector<core::Character>();
}

// The error text when the window could not be opened.
std::optional<std::string> open_info_window(int64_t pilot_id, int64_t target_id) {
  auto esi = core::esi_client_for_character(pilot_id);
  if (!esi) return esi.error();
  auto opened = esi->post_json("/ui/openwindow/information", nlohmann::json::object(),
                               {{"target_id", std::to_string(target_id)}});
  if (!opened) return opened.error().display_text();
  return std::nullopt;
}

}  // namespace

void install_donation_hooks(DonationHooks hooks) {
  std::lock_guard lock(hooks_mutex);
  // Only hooks that are set replace the installed ones, so separate callers can each add their
  // part; an empty hook removes nothing.
  if (hooks.copy_to_clipboard) installed_hooks.copy_to_clipboard = std::move(hooks.copy_to_clipboard);
  if (hooks.running_client_names) installed_hooks.running_client_names = std::move(hooks.running_client_names);
  if (hooks.focus_pilot_client) installed_hooks.focus_pilot_client = std::move(hooks.focus_pilot_client);
}

std::vector<domain::DonationCandidate> pilots_with_open_window_scope(const std::vector<core::Character>& pilots) {
  // One candidate for each pilot, in the same order and including those that can't open a window:
  // the caller uses the chosen index to look into its own pilot list.
  std::vector<domain::DonationCandidate> candidates;
  for (const core::Character& pilot : pilots) {
    bool scoped = std::find(pilot.scopes.begin(), pilot.scopes.end(), OPEN_WINDOW_SCOPE) != pilot.scopes.end();
    // A pilot that must log in again counts as without permission even when the scope is listed.
    candidates.push_back({pilot.name, pilot.main, !pilot.needs_relogin && scoped});
  }
  return candidates;
}

std::pair<bool, std::string> donate_to_support_character() {
  auto support = load_site_config().support;
  if (!support) return {false, "There's no one to donate to yet."};
  DonationHooks hooks = current_hooks();
  const std::string& name = support->name;
  // The tests before the call keep an empty name or one over 500 bytes from the clipboard; without
  // a copy the answer leaves out the "Copied" sentence.
  bool copied = !name.empty() && name.size() <= MAX_COPIED_NAME_BYTES && hooks.copy_to_clipboard(name);
  std::string copied_text = copied ? fmt::format("Copied \"{}\". ", name) : "";
  std::string hint = fmt::format(
      "In game, search for {}, open their info, right-click the portrait and choose Give Money. Thank you!", name);
  std::string by_hand = copied_text + hint;

  std::vector<core::Character> pilots = stored_pilots();
  auto choice = domain::order_pilots_for_donation(pilots_with_open_window_scope(pilots), hooks.running_client_names());
  // This must come before the index is used, as there is no pilot to look up here.
  if (choice.kind == domain::DonationChoice::Kind::Nobody) return {true, by_hand};
  const core::Character& pilot = pilots[choice.index];
  if (choice.kind == domain::DonationChoice::Kind::NoPermission) {
    return {true, fmt::format("{} (To open it for you next time, update {}'s access on EVE access.)", by_hand, pilot.name)};
  }
  // The window opens before the client is focused, so a failed call leaves the player's focus
  // alone; the reason goes to the log and the player gets the instructions.
  if (auto failed = open_info_window(pilot.character_id, support->character_id)) {
    core::log("brelvix::support")->warn("donate: open info failed: {}", *failed);
    return {true, by_hand};
  }
  hooks.focus_pilot_client(pilot.name);
  return {true, fmt::format("{}{}'s info is open in {}'s client: right-click the portrait and choose Give Money. Thank you!",
                            copied_text, name, pilot.name)};
}

}  // namespace brelvix::app
