/*
 * Works out from two successive location samples how a pilot moved, and records such a move as a
 * chain link. The classifier runs its tests in a fixed order, from certain gate jumps to
 * unconfirmed ones, and the first that fits decides. The link function takes the kind as given and
 * either refreshes the live link between the two systems or starts a new one.
 */
#include "domain/chain/tracked_jumps.hpp"

#include <algorithm>

#include "domain/chain/gate_walks.hpp"

namespace brelvix::domain {
namespace {

// Samples further apart than this may hide any number of jumps.
constexpr double MAX_SAMPLE_GAP = 30;

bool is_abyssal(const StarSystem& system) { return system.wh_class && *system.wh_class >= 19 && *system.wh_class <= 23; }

}  // namespace

std::optional<std::string_view> classify_jump(const LocationSample& previous, const LocationSample& next,
                                              const StarMap& map) {
  if (previous.system_id == next.system_id) return std::nullopt;
  const StarSystem* from = map.system(previous.system_id);
  const StarSystem* to = map.system(next.system_id);
  if (!from || !to) return JUMP_SKIP;
  if (is_abyssal(*from) || is_abyssal(*to)) return JUMP_SKIP;
  // Tested before docking and the sample gap, so a move between gate neighbours counts as a gate
  // jump despite either. The binary search relies on the neighbours being in ascending order.
  if (std::ranges::binary_search(map.neighbours(from->id), to->id)) return JUMP_GATE;
  if (next.docked || next.at - previous.at > MAX_SAMPLE_GAP) return JUMP_SKIP;
  if (is_wormhole_system(*from) || is_wormhole_system(*to)) return JUMP_WORMHOLE;
  // Two gates apart means the system between may have been crossed between samples: A to B to C,
  // seen only at A and C.
  GateDistance distance = gate_distance_within(map, from->id, to->id, 2);
  if (distance.found && distance.jumps == 2) return JUMP_GATE;
  return JUMP_UNCONFIRMED;
}

WhLink upsert_link_from_jump(LinkMap& links, const LocationSample& previous, const LocationSample& next,
                             std::string_view kind, int64_t character_id) {
  LinkKey key = link_key(previous.system_id, next.system_id);
  double now = next.at;
  auto found = links.find(key);
  if (found != links.end() && found->second.live_at(now)) {
    WhLink& link = found->second;
    link.last_seen = now;
    // The jump shows that the connection still works, so these two notes no longer hold; any other
    // note stays.
    if (link.note == NOTE_PROBABLY_COLLAPSED || link.note == NOTE_WH_GONE) link.note.clear();
    // The kind only ever changes to wormhole; a later jump of another kind doesn't undo it.
    if (kind == JUMP_WORMHOLE) link.kind = JUMP_WORMHOLE;
    return link;
  }
  WhLink fresh;
  fresh.a = key.a;
  fresh.b = key.b;
  fresh.kind = std::string(kind);
  fresh.first_seen = fresh.last_seen = now;
  fresh.character_id = character_id;
  fresh.life = DEFAULT_LINK_LIFE;
  // An expired link may still hold this key, and a plain insert would leave it in place.
  links.insert_or_assign(key, fresh);
  return fresh;
}

}  // namespace brelvix::domain
