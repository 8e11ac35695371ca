/*
 * Applies one change to one pilot in a character store loaded for this call. Each branch works on
 * the loaded store and sets a note, and the single save at the end is reached only when that note
 * is a success. A failure therefore returns before the save.
 */
#include "app/access/pilot_action.hpp"

#include <fmt/format.h>

#include "core/pilots/character_store.hpp"
#include "domain/access/pilot_roles.hpp"

namespace brelvix::app {
namespace {

using Outcome = std::expected<std::string, std::string>;

// Losing a pilot that isn't the main leaves the main as it is; when the last pilot goes, no main
// is set.
void remove_pilot(core::CharacterStore& store, const core::Character& pilot) {
  store.remove(pilot.character_id);
  if (!pilot.main) return;
  // With the main gone, the list is by account, then name: its first pilot takes over.
  auto remaining = store.list();
  if (!remaining.empty()) store.set_main(remaining.front().character_id);
}

// Only one pilot may be the trader: every other one loses the role first.
std::expected<void, std::string> clear_other_traders(core::CharacterStore& store, int64_t keeper) {
  for (const core::Character& other : store.list()) {
    if (other.character_id == keeper || other.role != domain::TRADER_ROLE) continue;
    auto cleared = store.set_account_role(other.character_id, std::nullopt, std::string());
    if (!cleared) return std::unexpected(cleared.error().display_text());
  }
  return {};
}

// The role is checked before any other pilot is touched, so an unknown value leaves the present
// trader alone. If a later step fails, the error keeps `set_pilot_role` from saving the roles
// already cleared.
Outcome set_role(core::CharacterStore& store, const core::Character& pilot, std::string_view role) {
  auto label = domain::pilot_role_label(role);
  if (!label) return std::unexpected("Unknown role.");
  if (role == domain::TRADER_ROLE) {
    auto cleared = clear_other_traders(store, pilot.character_id);
    if (!cleared) return std::unexpected(cleared.error());
  }
  auto set = store.set_account_role(pilot.character_id, std::nullopt, std::string(role));
  if (!set) return std::unexpected(set.error().display_text());
  return fmt::format("{}: role {}.", pilot.name, *label);
}

}  // namespace

Outcome set_pilot_role(int64_t character_id, std::string_view action, std::string_view role) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  // A form from an older page can name a pilot that has since gone; the branches below need one
  // that is there.
  auto pilot = store->get(character_id);
  if (!pilot) return std::unexpected("That pilot isn't in Brelvix any more.");
  Outcome answer;
  if (action == "remove") {
    remove_pilot(*store, *pilot);
    answer = fmt::format("{} removed from Brelvix.", pilot->name);
  } else if (action == "main") {
    store->set_main(character_id);
    answer = fmt::format("{} is now your main.", pilot->name);
  } else if (action == "role") {
    answer = set_role(*store, *pilot, role);
  } else {
    return std::unexpected("Unknown action.");
  }
  // Only the role branch can bring a failure here.
  if (!answer) return answer;
  auto saved = store->save();
  if (!saved) return std::unexpected(saved.error().display_text());
  return answer;
}

}  // namespace brelvix::app
