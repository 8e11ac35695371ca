// What the tracker makes of a pilot's change of system: the kind of the jump, told from the
// stargates, the space on either side, the time between the two samples and docking, and
// the chain link a jump through a wormhole creates or refreshes. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "domain/chain/star_map.hpp"
#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

inline constexpr std::string_view JUMP_GATE = "gate";
inline constexpr std::string_view JUMP_WORMHOLE = "wormhole";
// Neither side is wormhole space, yet the systems are too far apart by gate: maybe a hole.
inline constexpr std::string_view JUMP_UNCONFIRMED = "unconfirmed";
inline constexpr std::string_view JUMP_SKIP = "skip";

// Where a pilot was at one poll.
struct LocationSample {
  // Unix seconds of the read.
  double at = 0;
  int64_t system_id = 0;
  // 0 when never read.
  int64_t ship_type_id = 0;
  bool docked = false;

  friend bool operator==(const LocationSample&, const LocationSample&) = default;
};

// None when both samples are in one system. A gate neighbour is a gate jump whatever the gap
// or docking; only then do a gap over 30 seconds or docking on arrival make it unreadable.
std::optional<std::string_view> classify_jump(const LocationSample& previous, const LocationSample& next,
                                              const StarMap& map);

// Refreshes the live link of the jump in `links` (clearing its collapse and gone markers, and
// never turning a wormhole back into an unconfirmed one), or puts a new one in place of a
// missing or expired one; returns a copy.
WhLink upsert_link_from_jump(LinkMap& links, const LocationSample& previous, const LocationSample& next,
                             std::string_view kind, int64_t character_id);

}  // namespace brelvix::domain
