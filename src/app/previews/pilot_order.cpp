/*
 * Merges the saved order with the signed-in pilots, matching names exactly and placing each once.
 * Saved C, A, C, X with A, B, C signed in gives C, A, B: the repeated C and the absent X are
 * skipped.
 */
#include "app/previews/pilot_order.hpp"

#include <algorithm>

#include "core/pilots/character_store.hpp"

namespace brelvix::app {

std::vector<std::string> preview_pilot_order(const std::vector<std::string>& saved_order) {
  auto store = core::load_character_store();
  if (!store) return {};
  std::vector<std::string> pilots;
  for (const core::Character& pilot : store->list()) pilots.push_back(pilot.name);
  std::vector<std::string> order;
  auto placed = [&](const std::string& name) { return std::ranges::find(order, name) != order.end(); };
  for (const std::string& name : saved_order) {
    if (std::ranges::find(pilots, name) != pilots.end() && !placed(name)) order.push_back(name);
  }
  for (const std::string& name : pilots) {
    if (!placed(name)) order.push_back(name);
  }
  return order;
}

}  // namespace brelvix::app
