/*
 * Guards the tracker's state with one mutex and answers questions about it. Each query holds the
 * lock until it returns, and gives none or an empty set while ensure has not yet made the state.
 * The mutex isn't recursive, so code that holds a Locked must not call these queries on the same
 * holder.
 */
#include "app/live/live_state.hpp"

#include <vector>

#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

std::optional<int64_t> located_system(const PilotPresence& presence) {
  if (!presence.location) return std::nullopt;
  return presence.location->system_id;
}

std::optional<int64_t> positive(std::optional<int64_t> id) {
  if (id && *id > 0) return id;
  return std::nullopt;
}

}  // namespace

LiveStateHolder::Locked LiveStateHolder::lock() { return {std::unique_lock(mutex_), state_}; }

void LiveStateHolder::ensure(const std::filesystem::path& app_db) {
  {
    std::lock_guard lock(mutex_);
    if (state_) return;
  }
  // A slow database read here doesn't hold up the other users of the state.
  domain::LinkMap links = load_wh_links(app_db, base::unix_now());
  std::lock_guard lock(mutex_);
  // Checked again, since another thread may have made the state during the load; overwriting it
  // would lose the presence and poll times gathered there.
  if (!state_) state_.emplace().links = std::move(links);
}

LiveStateHolder& process_live_state() {
  static LiveStateHolder holder;
  return holder;
}

std::unordered_set<int64_t> presence_snapshot(LiveStateHolder& live) {
  auto held = live.lock();
  std::unordered_set<int64_t> online;
  if (!held.state) return online;
  for (const auto& [id, presence] : held.state->presence) {
    if (presence.online) online.insert(id);
  }
  return online;
}

std::optional<int64_t> presence_current_system(int64_t character_id, LiveStateHolder& live) {
  auto held = live.lock();
  if (!held.state) return std::nullopt;
  auto found = held.state->presence.find(character_id);
  if (found == held.state->presence.end() || !found->second.online) return std::nullopt;
  return positive(located_system(found->second));
}

std::optional<int64_t> main_pilot_current_system(LiveStateHolder& live) {
  auto held = live.lock();
  if (!held.state) return std::nullopt;
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  std::vector<core::Character> pilots = store->list();
  const core::Character* main = nullptr;
  for (const core::Character& pilot : pilots) {
    if (pilot.main) {
      main = &pilot;
      break;
    }
  }
  if (!main && !pilots.empty()) main = &pilots.front();
  const auto& presence = held.state->presence;
  if (main) {
    auto found = presence.find(main->character_id);
    if (found != presence.end()) {
      if (auto system = positive(located_system(found->second))) return system;
    }
  }
  // Reached when the chosen pilot has no usable location. The map's order is unspecified, so which
  // located pilot answers isn't fixed.
  for (const auto& [id, entry] : presence) {
    if (entry.location) return positive(entry.location->system_id);
  }
  return std::nullopt;
}

void refresh_live_links(const std::filesystem::path& app_db, LiveStateHolder& live) {
  auto held = live.lock();
  // Loaded and replaced under one lock, so no other thread's change to the links falls between the
  // two.
  if (held.state) held.state->links = load_wh_links(app_db, base::unix_now());
}

}  // namespace brelvix::app
