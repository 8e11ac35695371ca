// What the client previews page shows for one pilot: system, security, ship and a short
// state of the skill queue or login, from the live presence when the pilot is online and
// located, else from the pilots' cached snapshot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/live/live_state.hpp"

namespace brelvix::app {

struct PilotLiveStatus {
  std::optional<double> security;
  std::string system;
  std::string ship;
  std::string queue;
};

// The pilots' snapshot cache as this reads it, without fetching anything.
struct CachedQueueState {
  std::string location;
  std::string ship;
  // "queue paused", "queue empty" or empty.
  std::string queue;
  friend bool operator==(const CachedQueueState&, const CachedQueueState&) = default;
};
using CachedQueueLookup = std::function<std::optional<CachedQueueState>(int64_t character_id)>;

// None when the character store can't be read or no pilot has exactly that name.
std::optional<PilotLiveStatus> pilot_live_statuses(std::string_view name, const CachedQueueLookup& cached,
                                                   LiveStateHolder& live = process_live_state());

}  // namespace brelvix::app
