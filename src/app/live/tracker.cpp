#include "app/live/tracker.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/live/jump_store.hpp"
#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/json_helpers.hpp"
#include "core/log.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/chain/signature_links.hpp"
#include "domain/pilot/online_answer.hpp"

namespace brelvix::app {
namespace {

using domain::LocationSample;

constexpr std::string_view SCOPE_LOCATION = "esi-location.read_location.v1";
constexpr std::string_view SCOPE_ONLINE = "esi-location.read_online.v1";
constexpr double ONLINE_CHECK_SECONDS = 60;
// A docked pilot swaps ships more often than one flying.
constexpr double SHIP_CHECK_DOCKED_SECONDS = 15;
constexpr double SHIP_CHECK_UNDOCKED_SECONDS = 60;
constexpr double MAX_BACKOFF_SECONDS = 300;
constexpr std::string_view LOGIN_UNUSABLE = "Couldn't use this login.";

// Held for a whole tick and only ever tried, so that a slow tick swallows the ticks that
// fall due meanwhile.
std::mutex tracker_guard;

bool is_tracked(const core::Character& pilot) {
  auto has = [&](std::string_view scope) { return std::ranges::find(pilot.scopes, scope) != pilot.scopes.end(); };
  return !pilot.needs_relogin && has(SCOPE_LOCATION) && has(SCOPE_ONLINE);
}

// 10, 20, 40, 80, 160, then 300 seconds.
double backoff_seconds(uint32_t failures) {
  return std::min(5 * std::ldexp(1.0, static_cast<int>(std::min(failures, 16u))), MAX_BACKOFF_SECONDS);
}

// What the tick knew of the pilot before asking ESI.
struct PollStart {
  std::optional<LocationSample> previous;
  double online_checked = 0;
  double ship_checked = 0;
  bool online = false;
  std::optional<core::EsiClient> client;
};

struct PollResult {
  std::optional<core::EsiClient> new_client;
  // Set when the online check ran and succeeded.
  std::optional<bool> online;
  bool ship_read = false;
  // A location with a system.
  std::optional<LocationSample> location;
  // Empty when the poll failed nowhere.
  std::string error;
  // The failure was ESI counting as down.
  bool esi_down = false;
};

void fail_poll(PollResult& result, const core::EsiError& error) {
  result.error = error.display_text();
  result.esi_down = error.esi_down;
}

PollResult poll_pilot(int64_t pilot_id, const PollStart& start, double now) {
  PollResult result;
  if (!start.client) {
    auto made = core::esi_client_for_character_live(pilot_id);
    if (!made) {
      result.error = LOGIN_UNUSABLE;
      return result;
    }
    result.new_client = std::move(*made);
  }
  const core::EsiClient& client = start.client ? *start.client : *result.new_client;
  bool online = start.online;
  if (now - start.online_checked >= ONLINE_CHECK_SECONDS) {
    auto answer = client.get_json(fmt::format("/characters/{}/online", pilot_id));
    if (!answer) {
      fail_poll(result, answer.error());
      return result;
    }
    online = domain::read_pilot_online(*answer, now);
    result.online = online;
  }
  if (!online) return result;

  auto location = client.get_json(fmt::format("/characters/{}/location", pilot_id));
  if (!location) {
    fail_poll(result, location.error());
    return result;
  }
  int64_t system_id = core::json_i64(*location, "solar_system_id");
  if (system_id == 0) return result;
  bool docked = core::json_i64(*location, "station_id") >= 1 || core::json_i64(*location, "structure_id") >= 1;
  LocationSample sample{now, system_id, start.previous ? start.previous->ship_type_id : 0, docked};

  bool same_place = start.previous && start.previous->system_id == system_id && start.previous->docked == docked;
  double interval = docked ? SHIP_CHECK_DOCKED_SECONDS : SHIP_CHECK_UNDOCKED_SECONDS;
  if (!same_place || now - start.ship_checked >= interval) {
    // A failed ship read is no error: the ship is asked again next tick.
    if (auto ship = client.get_json(fmt::format("/characters/{}/ship", pilot_id))) {
      sample.ship_type_id = core::json_i64(*ship, "ship_type_id");
      result.ship_read = true;
    }
  }
  result.location = sample;
  return result;
}

// Names the link's hole in the system the pilot came from, unless it has a name there.
void name_hole_left_behind(core::AppDb* db, const LiveState& state, domain::WhLink& link, int64_t from_system,
                           const domain::StarMap& map, double now) {
  const std::string* named = domain::sig_on_side(link, from_system);
  if (!named || !named->empty()) return;
  std::vector<domain::WhLink> live;
  for (const auto& [key, other] : state.links) {
    if (other.live_at(now)) live.push_back(other);
  }
  std::vector<domain::Signature> signatures;
  if (db) signatures = load_system_signatures(*db, from_system, now);
  domain::name_link_signature(link, from_system, signatures,
                              domain::used_signature_ids(from_system, link.key(), live), map);
}

// Under the live-state lock: the jumps row, and for a jump that may have gone through a
// wormhole its link, in memory and in the table. Database failures are dropped: the live
// links take the jump all the same.
void record_pilot_jump(const ChainSources& sources, LiveState& state, int64_t pilot_id, const LocationSample& previous,
                       const LocationSample& next, const domain::StarMap& map, double now) {
  auto kind = domain::classify_jump(previous, next, map);
  if (!kind) return;
  // One connection for the whole jump: the lock is held throughout, and each close of the
  // last connection to the file checkpoints it.
  auto db = core::open_app_db(sources.app_db);
  core::AppDb* open = db ? &*db : nullptr;
  if (open) record_jump(*open, {now, pilot_id, previous.system_id, next.system_id, *kind, next.ship_type_id});
  if (*kind != domain::JUMP_WORMHOLE && *kind != domain::JUMP_UNCONFIRMED) return;
  domain::WhLink link = domain::upsert_link_from_jump(state.links, previous, next, *kind, pilot_id);
  name_hole_left_behind(open, state, link, previous.system_id, map, now);
  state.links.insert_or_assign(link.key(), link);
  if (open) (void)save_wh_link(*open, link);
  core::log("brelvix::live")->debug("{} link {} - {}", *kind, previous.system_id, next.system_id);
}

void track_pilot(const ChainSources& sources, const core::Character& pilot, const domain::StarMap* map, double now) {
  const int64_t id = pilot.character_id;
  PollStart start;
  {
    auto held = sources.live->lock();
    LiveState& state = *held.state;
    auto backoff = state.backoff.find(id);
    if (backoff != state.backoff.end() && backoff->second.next > now) return;
    PilotPresence& presence = state.presence.try_emplace(id).first->second;
    presence.name = pilot.name;
    start.previous = presence.location;
    start.online = presence.online;
    if (auto found = state.online_checked.find(id); found != state.online_checked.end()) {
      start.online_checked = found->second;
    }
    if (auto found = state.ship_checked.find(id); found != state.ship_checked.end()) start.ship_checked = found->second;
    if (auto found = state.clients.find(id); found != state.clients.end()) start.client = found->second;
  }

  PollResult result = poll_pilot(id, start, now);

  auto held = sources.live->lock();
  LiveState& state = *held.state;
  PilotPresence& presence = state.presence[id];
  if (result.new_client) state.clients.insert_or_assign(id, std::move(*result.new_client));
  if (result.online) {
    state.online_checked[id] = now;
    presence.online = *result.online;
  }
  if (result.ship_read) state.ship_checked[id] = now;
  if (result.error.empty()) {
    state.backoff.erase(id);
  } else {
    // While ESI is down its calls send nothing and its pause spaces them: polling on keeps the
    // first call after the pause's wait coming, and its answer is what ends the pause.
    if (!result.esi_down) {
      PollBackoff& backoff = state.backoff[id];
      backoff.failures += 1;
      backoff.next = now + backoff_seconds(backoff.failures);
    }
    presence.error = result.error;
  }
  if (!result.location) return;
  presence.location = result.location;
  presence.error.clear();
  if (map && start.previous && start.previous->system_id != result.location->system_id) {
    record_pilot_jump(sources, state, id, *start.previous, *result.location, *map, now);
  }
}

}  // namespace

void run_tracker_tick(const ChainSources& sources) {
  std::unique_lock guard(tracker_guard, std::try_to_lock);
  if (!guard) return;
  auto store = core::load_character_store();
  if (!store) return;
  sources.live->ensure(sources.app_db);
  double now = base::unix_now();
  std::shared_ptr<const domain::StarMap> map = sources.star_map();
  for (const core::Character& pilot : store->list()) {
    if (is_tracked(pilot)) track_pilot(sources, pilot, map.get(), now);
  }
}

void run_tracker_tick() { run_tracker_tick(process_chain_sources()); }

std::optional<std::string> unlocated_pilots_reason(LiveStateHolder& live) {
  std::optional<std::string> down = core::esi_down_sentence();
  if (!down) return std::nullopt;
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  auto held = live.lock();
  for (const core::Character& pilot : store->list()) {
    if (!is_tracked(pilot)) continue;
    if (!held.state) return down;
    auto presence = held.state->presence.find(pilot.character_id);
    if (presence == held.state->presence.end() || !presence->second.location) return down;
  }
  return std::nullopt;
}

}  // namespace brelvix::app
