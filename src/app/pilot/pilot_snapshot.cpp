/*
 * Gathers a pilot's state from ESI into one snapshot and keeps the latest for each pilot in a
 * process-wide cache behind a mutex. pilot_snapshot returns a fresh entry or runs
 * refresh_pilot_snapshot, which sends the reads one after another and notes a failed one in the
 * snapshot instead of giving up. The mutex is not held during the reads, so two callers may
 * refresh the same pilot at once, and the last to finish is kept.
 */
#include "app/pilot/pilot_snapshot.hpp"

#include <algorithm>
#include <mutex>

#include <fmt/format.h>

#include "app/pilot/snapshot_answers.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/static_cache.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/token_refresh.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

// Stale entries stay until replaced or forgotten, and cached_skill_queue_state still uses them.
struct SnapshotCache {
  std::mutex mutex;
  std::unordered_map<int64_t, PilotSnapshot> entries;
};

SnapshotCache& snapshot_cache() {
  static SnapshotCache cache;
  return cache;
}

// An age of exactly the limit is already stale.
bool is_fresh(const PilotSnapshot& snapshot, double now) { return now - snapshot.fetched_at < SNAPSHOT_FRESH_SECONDS; }

// The system's name is a nicety: a failed read of it is no error of the pilot's.
std::string static_system_name(const core::EsiClient& client, int64_t system_id) {
  auto system = core::static_get_or_fetch(core::open_static_cache(), client, "/universe/systems/" + std::to_string(system_id));
  if (!system) return {};
  const std::string* name = domain::json_text(*system, "name");
  return name ? *name : std::string();
}

// One GET of the pilot's `read`; a failure is appended to the snapshot's failures.
std::optional<nlohmann::json> read_pilot(const core::EsiClient& client, int64_t character_id, std::string_view read,
                                         PilotSnapshot& snapshot) {
  // The empty read asks for the public record: for id 42, "" gives "/characters/42" and "/wallet"
  // gives "/characters/42/wallet".
  auto answer = client.get_json(fmt::format("/characters/{}{}", character_id, read));
  if (answer) return std::move(*answer);
  // The read's text is stored as given, because failure_of searches for that same text.
  snapshot.failures.push_back({std::string(read), answer.error().display_text(), answer.error().esi_down});
  return std::nullopt;
}

bool met_esi_down(const PilotSnapshot& snapshot) {
  return std::ranges::any_of(snapshot.failures, &SnapshotFailure::esi_down);
}

// The eleven reads, each attempted whatever became of the ones before.
void read_from_esi(const core::EsiClient& client, int64_t character_id, PilotSnapshot& snapshot) {
  auto get = [&](std::string_view read) { return read_pilot(client, character_id, read, snapshot); };
  // Answers without ids cost no name request.
  auto names = [&](const std::vector<int64_t>& ids) { return ids.empty() ? core::NameMap{} : core::names_for_ids(client, ids); };

  if (auto record = get("")) read_public_record(*record, names(public_record_ids(*record)), snapshot);
  if (auto online = get("/online")) read_online(*online, base::unix_now(), snapshot);
  if (auto wallet = get("/wallet")) read_wallet(*wallet, snapshot);
  if (auto location = get("/location")) {
    int64_t place = location_place_id(*location);
    read_location(*location, names(place > 0 ? std::vector<int64_t>{place} : std::vector<int64_t>{}), snapshot);
    if (snapshot.system_id > 0) snapshot.system = static_system_name(client, snapshot.system_id);
  }
  if (auto ship = get("/ship")) read_ship(*ship, names(ship_ids(*ship)), snapshot);
  if (auto labels = get("/mail/labels")) read_mail_labels(*labels, snapshot);
  if (auto skills = get("/skills")) read_skills(*skills, names(skill_ids(*skills)), snapshot);
  if (auto attributes = get("/attributes")) read_attributes(*attributes, snapshot);
  // The queue is measured against the time of its own read, since the reads before it take a
  // while.
  if (auto queue = get("/skillqueue")) read_skill_queue(*queue, names(queue_skill_ids(*queue)), base::unix_now(), snapshot);
  if (auto clones = get("/clones")) read_clones(*clones, names(clone_ids(*clones)), snapshot);
  if (auto implants = get("/implants")) read_implants(*implants, names(implant_ids(*implants)), snapshot);
}

}  // namespace

// Null when no failure was noted for the read. The pointer leads into `failures`, so it must not
// outlive the snapshot or a change to that list.
const SnapshotFailure* PilotSnapshot::failure_of(std::string_view read) const {
  auto found = std::ranges::find(failures, read, &SnapshotFailure::read);
  return found == failures.end() ? nullptr : &*found;
}

// An error here means no snapshot at all: no store, no such pilot or no client. Single failed
// reads travel inside the snapshot. The cache is not touched.
std::expected<PilotSnapshot, std::string> refresh_pilot_snapshot(int64_t character_id) {
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  auto pilot = store->get(character_id);
  if (!pilot) return std::unexpected(std::string(PILOT_NOT_HERE));

  PilotSnapshot snapshot;
  // Stamped before the reads, so their duration counts towards the snapshot's age.
  snapshot.fetched_at = base::unix_now();
  snapshot.name = pilot->name;
  snapshot.account = pilot->account.empty() ? "Unassigned" : pilot->account;
  snapshot.role = pilot->role;
  // Every read would fail with the same sentence: none is sent, and each is marked unread so
  // the pages say so where its content would be.
  if (pilot->needs_relogin) {
    snapshot.alerts.push_back({"bad", std::string(LOGIN_EXPIRED)});
    const std::string unread = core::relogin_sentence(pilot->name);
    for (std::string_view read : SNAPSHOT_READS) snapshot.failures.push_back({std::string(read), unread});
    return snapshot;
  }
  auto client = core::esi_client_for_character(character_id);
  if (!client) return std::unexpected(client.error());
  read_from_esi(*client, character_id, snapshot);
  // Comes last, as the alerts are worked out from the filled snapshot.
  snapshot.alerts = snapshot_alerts(snapshot);
  return snapshot;
}

std::expected<PilotSnapshot, std::string> pilot_snapshot(int64_t character_id) {
  SnapshotCache& cache = snapshot_cache();
  {
    std::lock_guard lock(cache.mutex);
    auto found = cache.entries.find(character_id);
    // Returned as a copy made under the lock, so later changes to the cache don't reach the
    // caller.
    if (found != cache.entries.end() && is_fresh(found->second, base::unix_now())) return found->second;
  }
  auto fresh = refresh_pilot_snapshot(character_id);
  // A snapshot marked by an outage is handed over but not stored, so the next call tries ESI
  // again. Other failed reads are cached with the rest until the entry goes stale.
  if (!fresh || met_esi_down(*fresh)) return fresh;
  std::lock_guard lock(cache.mutex);
  // Assigns over the stale entry, which a plain insert would leave in place.
  cache.entries.insert_or_assign(character_id, *fresh);
  return fresh;
}

// Does nothing for an id not cached. A refresh already under way can still store its result
// afterwards.
void forget_pilot_snapshot(int64_t character_id) {
  SnapshotCache& cache = snapshot_cache();
  std::lock_guard lock(cache.mutex);
  cache.entries.erase(character_id);
}

// Sends no read and ignores the entry's age; a pilot never cached gives nothing.
std::optional<CachedQueueState> cached_skill_queue_state(int64_t character_id) {
  SnapshotCache& cache = snapshot_cache();
  std::lock_guard lock(cache.mutex);
  auto found = cache.entries.find(character_id);
  if (found == cache.entries.end()) return std::nullopt;
  const PilotSnapshot& snapshot = found->second;
  std::string queue;
  // Tested first, so a paused queue with no minutes left reads as paused, not empty.
  if (snapshot.queue_paused) {
    queue = "queue paused";
  } else if (snapshot.total_sp > 0 && snapshot.queue_minutes_left <= 0) {
    // With total_sp at 5,000,000 and 0 minutes left the queue is called empty; with 90 minutes
    // left, or total_sp at 0, the text stays blank.
    queue = "queue empty";
  }
  return CachedQueueState{snapshot.system, snapshot.ship, std::move(queue)};
}

}  // namespace brelvix::app
