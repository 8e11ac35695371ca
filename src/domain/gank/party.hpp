// Who a killmail attacker or victim stands for when kills are grouped: its alliance, else its
// player corporation. Shared by the ganker ranking and the system killers summary.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace brelvix::domain {

enum class PartyKind { alliance, corporation, pilot };

struct Party {
  PartyKind kind = PartyKind::pilot;
  int64_t id = 0;

  auto operator<=>(const Party&) const = default;
};

inline constexpr int64_t CONCORD_CORPORATION_ID = 1000125;

// NPC corporations hold the ids 1,000,000 to 1,999,999.
constexpr bool is_npc_corporation(int64_t id) { return id >= 1'000'000 && id <= 1'999'999; }

// The alliance when there is one, else a player corporation; none for a pilot of an NPC
// corporation (a whole NPC corporation is never anyone's group).
constexpr std::optional<Party> group_party(int64_t alliance_id, int64_t corporation_id) {
  if (alliance_id > 0) return Party{PartyKind::alliance, alliance_id};
  if (corporation_id >= 1 && !is_npc_corporation(corporation_id)) {
    return Party{PartyKind::corporation, corporation_id};
  }
  return std::nullopt;
}

}  // namespace brelvix::domain
