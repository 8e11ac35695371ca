// The Places screen (`/routes`): the trade hubs, each pilot's home and jump clones and the saved
// places, each with the buttons that drive a pilot's autopilot and, while the tracker knows
// where the flown pilot is, a route note (security, jumps, ganks) from there. Above them the
// "Fly as" choice and the form that saves a new place. Never fails: what can't be read is left
// out.
#pragma once

#include <optional>
#include <string>

#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "domain/places/saved_places.hpp"

namespace brelvix::app {

// What one pilot's places are looked up with.
struct PlaceLookup {
  const core::EsiClient& client;
  const core::StaticCacheDb& cache;
  const core::NameMap& names;
};

// An NPC station through the universe database, a structure through its record (none when the
// pilot can't read it); nothing for an id of 0 or less.
std::optional<domain::ResolvedPlace> resolve_place(const PlaceLookup& lookup, int64_t location_id);

std::string render_places_page();

}  // namespace brelvix::app
