// PilotSnapshot: one signed-in pilot as every pilot screen shows it at a glance (who, where, in
// what ship, with how much ISK, its skills, queue, clones and alerts), read from ESI in one pass
// and kept in one process-wide cache for 120 seconds, so that the character page, the clones
// and alts screens and the level-4 finder can ask for the same pilot without reading ESI again.
// Runs on the caller's thread (the server's blocking pool); the cache's lock is never held while
// ESI is read.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/live/pilot_live_status.hpp"
#include "core/esi/esi_client.hpp"

namespace brelvix::app {

struct SnapshotSkill {
  std::string name;  // the type id in decimal when no name was found
  int32_t level = 0;  // trained, as the skills list shows it
  int64_t skillpoints = 0;
  int32_t applied_level = 0;  // what the game applies: an Alpha clone's is capped
  friend bool operator==(const SnapshotSkill&, const SnapshotSkill&) = default;
};

struct QueueEntry {
  std::string skill;  // the type id in decimal when no name was found
  int32_t finished_level = 0;
  std::string finish_date;  // exactly as ESI sent it; empty when absent
  friend bool operator==(const QueueEntry&, const QueueEntry&) = default;
};

struct JumpCloneRow {
  std::string location;
  std::string implants;  // the names joined with ", "
  friend bool operator==(const JumpCloneRow&, const JumpCloneRow&) = default;
};

struct PilotAlert {
  std::string kind;  // "bad", "warn" or "info": the page's CSS class
  std::string text;
  friend bool operator==(const PilotAlert&, const PilotAlert&) = default;
};

// One read of the snapshot that failed.
struct SnapshotFailure {
  std::string read;   // the path after /characters/{id}: "" for the public record, "/skills", ...
  std::string error;  // the display text
  bool esi_down = false;
  friend bool operator==(const SnapshotFailure&, const SnapshotFailure&) = default;
};

// Skill type id to the level the game applies.
using SkillLevelMap = std::unordered_map<int64_t, int32_t>;

// Plain texts, not yet escaped; every field keeps its default unless its read succeeded.
struct PilotSnapshot {
  double fetched_at = 0;  // Unix seconds when the refresh started
  std::string name;
  std::string account;  // "Unassigned" when never set
  std::string role;
  std::string corporation;
  std::string alliance;
  bool online = false;
  std::optional<double> wallet;
  int64_t system_id = 0;
  std::string system;
  std::string location;  // the station's or structure's name
  std::string ship;      // "Type (Own name)"
  std::optional<int64_t> unread_mail;
  int64_t total_sp = 0;
  int64_t unallocated_sp = 0;
  std::vector<SnapshotSkill> skills;  // by name, byte order
  SkillLevelMap skill_levels;
  std::vector<std::pair<std::string, int64_t>> attributes;
  int32_t bonus_remaps = 0;
  std::vector<QueueEntry> queue;  // the skills still to train, in ESI order
  bool queue_paused = false;
  double queue_minutes_left = 0;
  int64_t home_location_id = 0;
  std::string home;
  std::vector<JumpCloneRow> jump_clones;
  std::vector<std::string> implants;
  std::vector<PilotAlert> alerts;
  std::vector<SnapshotFailure> failures;  // one per failed read, in read order

  // The failure of that read ("/skills"), none when it was read.
  const SnapshotFailure* failure_of(std::string_view read) const;
};

// The eleven reads, in the order a snapshot asks them.
inline constexpr std::string_view SNAPSHOT_READS[] = {"",       "/online",  "/wallet",     "/location",
                                                      "/ship",  "/mail/labels", "/skills", "/attributes",
                                                      "/skillqueue", "/clones", "/implants"};

inline constexpr double SNAPSHOT_FRESH_SECONDS = 120;
inline constexpr std::string_view PILOT_NOT_HERE = "That pilot is not logged in on this machine.";
inline constexpr std::string_view LOGIN_EXPIRED = "Login expired. Add the character again.";

// A fresh cached copy, else a new snapshot from ESI, which is cached unless a read found ESI
// down: the next view asks again, so the page fills in once ESI answers. A failure caches
// nothing and leaves an older entry in place.
std::expected<PilotSnapshot, std::string> pilot_snapshot(int64_t character_id);

// A new snapshot from the character store and ESI; the cache is not touched.
std::expected<PilotSnapshot, std::string> refresh_pilot_snapshot(int64_t character_id);

// Drops the pilot's entry, so the next `pilot_snapshot` reads ESI.
void forget_pilot_snapshot(int64_t character_id);

// The cached entry's system, ship and queue note, whatever its age; none without an entry.
// Never reads ESI: the previews page asks it for each pilot.
std::optional<CachedQueueState> cached_skill_queue_state(int64_t character_id);

}  // namespace brelvix::app
