/*
 * Puts together one pilot's status from the live presence, the cached snapshot and the star map.
 * The name is first resolved to a character id through the store, since both the presence and the
 * snapshot are looked up by id. System and ship then fall back to the snapshot separately, so a
 * live system can stand beside a cached ship.
 */
#include "app/live/pilot_live_status.hpp"

#include <map>
#include <memory>

#include "app/live/star_map_holder.hpp"
#include "core/esi/universe_lookup.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

struct LivePlace {
  int64_t system_id = 0;
  int64_t ship_type_id = 0;
};

// Copies the two ids out, so nothing refers to the state once the lock is gone. An offline pilot
// gives none even when a last location is kept, which sends the caller to the snapshot.
std::optional<LivePlace> live_place(int64_t character_id, LiveStateHolder& live) {
  auto held = live.lock();
  if (!held.state) return std::nullopt;
  auto found = held.state->presence.find(character_id);
  if (found == held.state->presence.end() || !found->second.online || !found->second.location) return std::nullopt;
  return LivePlace{found->second.location->system_id, found->second.location->ship_type_id};
}

// The pointer leads into the map, so the caller must keep the map alive while using it.
const domain::StarSystem* system_named(const domain::StarMap& map, std::string_view name) {
  for (const auto& [id, system] : map.systems) {
    if (system.name == name) return &system;
  }
  return nullptr;
}

}  // namespace

std::optional<PilotLiveStatus> pilot_live_statuses(std::string_view name, const CachedQueueLookup& cached,
                                                   LiveStateHolder& live) {
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  std::optional<core::Character> pilot;
  for (core::Character& listed : store->list()) {
    if (listed.name == name) {
      pilot = std::move(listed);
      break;
    }
  }
  if (!pilot) return std::nullopt;

  // The live-state lock is released before the star map is asked for.
  std::optional<LivePlace> place = live_place(pilot->character_id, live);
  std::optional<CachedQueueState> snapshot = cached ? cached(pilot->character_id) : std::nullopt;
  std::shared_ptr<const domain::StarMap> map = starmap_get();

  PilotLiveStatus status;
  // Null without a live place, without a map, or when the map gives no such system; the snapshot's
  // location is used then.
  const domain::StarSystem* live_system = place && map ? map->system(place->system_id) : nullptr;
  if (live_system) {
    status.system = live_system->name;
    status.security = live_system->security;
  } else if (snapshot && !snapshot->location.empty()) {
    status.system = snapshot->location;
    if (const domain::StarSystem* named = map ? system_named(*map, snapshot->location) : nullptr)
      status.security = named->security;
  }

  int64_t ship_type = place ? place->ship_type_id : 0;
  auto names = core::type_names_from_universe({ship_type});
  if (auto found = names.find(ship_type); found != names.end()) {
    status.ship = found->second;
  } else if (snapshot) {
    status.ship = snapshot->ship;
  }

  // A needed login outranks whatever queue state the snapshot holds.
  if (pilot->needs_relogin) {
    status.queue = "log in again";
  } else if (snapshot) {
    status.queue = snapshot->queue;
  }
  return status;
}

}  // namespace brelvix::app
