// The tracker's memory, shared with the pages that show where the pilots are: each pilot's
// presence, tracking client, poll times and back-off, and the live copy of the chain links.
// One per process, behind one mutex; it does not exist until the first tracker run makes it,
// and reads as empty before. Lock order: the character store and the app database may be
// used under this lock, never the other way round; the star map is never asked under it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/esi/esi_client.hpp"
#include "domain/chain/tracked_jumps.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::app {

// A pilot's place at one poll: when it was read, the system, the ship and whether docked.
using PilotLocation = domain::LocationSample;

struct PilotPresence {
  std::string name;
  // The last failed poll's text; cleared whenever a location is stored.
  std::string error;
  // The last known place; it stays when the pilot goes offline.
  std::optional<PilotLocation> location;
  bool online = false;
};

struct PollBackoff {
  uint32_t failures = 0;
  // The pilot is not polled before this time.
  double next = 0;
};

struct LiveState {
  std::unordered_map<int64_t, core::EsiClient> clients;
  // A pilot missing here counts as last checked at 0.
  std::unordered_map<int64_t, double> online_checked;
  std::unordered_map<int64_t, double> ship_checked;
  std::unordered_map<int64_t, PilotPresence> presence;
  // The tracker's working copy of `wh_links`.
  domain::LinkMap links;
  std::unordered_map<int64_t, PollBackoff> backoff;
};

class LiveStateHolder {
 public:
  // The lock and the state it guards; `state` is empty while no tracker run made it.
  struct Locked {
    std::unique_lock<std::mutex> lock;
    std::optional<LiveState>& state;
  };
  Locked lock();

  // Makes the state with the stored links unless it exists; the links are loaded without the
  // lock, and dropped when another thread installed a state meanwhile.
  void ensure(const std::filesystem::path& app_db);

 private:
  std::mutex mutex_;
  std::optional<LiveState> state_;
};

LiveStateHolder& process_live_state();

// The pilots whose last online check said online.
std::unordered_set<int64_t> presence_snapshot(LiveStateHolder& live = process_live_state());

// The system of an online pilot with a known location above 0.
std::optional<int64_t> presence_current_system(int64_t character_id, LiveStateHolder& live = process_live_state());

// The last known system of the main pilot (the first listed pilot when none is main), else
// of any located pilot; online or not.
std::optional<int64_t> main_pilot_current_system(LiveStateHolder& live = process_live_state());

// Replaces the live links with a fresh load when the state exists.
void refresh_live_links(const std::filesystem::path& app_db, LiveStateHolder& live = process_live_state());

}  // namespace brelvix::app
