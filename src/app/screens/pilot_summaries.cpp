/*
 * Reduces the stored characters to the fields that pages show and words each pilot's status line.
 */
#include "app/screens/pilot_summaries.hpp"

#include "core/pilots/character_store.hpp"

namespace brelvix::app {

std::string role_text(const PilotSummary& pilot) {
  if (!pilot.role.empty()) return pilot.role;
  return pilot.needs_relogin ? "needs login" : "signed in";
}

PilotList list_pilot_summaries() {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  std::vector<PilotSummary> pilots;
  // Keeps the store's order. The strings are moved out of the loaded records, which aren't read
  // again here.
  for (core::Character& pilot : store->list()) {
    pilots.push_back({pilot.character_id, std::move(pilot.name), std::move(pilot.account), std::move(pilot.role),
                      pilot.main, pilot.needs_relogin});
  }
  return pilots;
}

}  // namespace brelvix::app
