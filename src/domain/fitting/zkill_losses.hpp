// How people recently died in a hull: zKillboard's list of its losses, newest first and split
// into losses to players and to NPCs only, and each loss's fitted items read from the game's
// own killmail.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/zkb_kill_ref.hpp"

namespace simdjson::dom {
class element;
}

namespace brelvix::domain {

inline constexpr size_t LOSSES_PER_KIND = 50;

struct ZkillItem {
  std::string slot;  // "HiSlot0" ... , "Cargo", "DroneBay", "FighterBay"; loaded charges are "Cargo"
  int64_t type_id = 0;
  int64_t quantity = 1;
  friend bool operator==(const ZkillItem&, const ZkillItem&) = default;
};

struct ZkillLoss {
  int64_t killmail_id = 0;
  std::string killmail_time;  // as ESI gives it, so text order is time order
  int64_t ship_type_id = 0;
  std::vector<ZkillItem> items;  // by slot text, type id, quantity
  double total_value = 0;
  bool npc = false;
  friend bool operator==(const ZkillLoss&, const ZkillLoss&) = default;
};

struct ZkillLosses {
  std::vector<ZkillLoss> pvp;  // newest first
  std::vector<ZkillLoss> pve;
  uint64_t missing = 0;  // listed losses whose killmail wasn't read this time
  uint64_t pve_missing = 0;  // of those, the losses to NPCs only
  uint64_t listed = 0;

  uint64_t pvp_missing() const { return missing - pve_missing; }
};

// The list's entries by killmail id, newest first (stable; an id that doesn't read sorts as 0).
std::vector<const nlohmann::json*> zkb_entries_newest_first(const nlohmann::json& list);

// The first `limit` entries not marked `npc` true, and those marked so.
std::vector<const nlohmann::json*> zkb_skip_npc_kills(std::span<const nlohmann::json* const> entries, size_t limit);
std::vector<const nlohmann::json*> zkb_only_npc_kills(std::span<const nlohmann::json* const> entries, size_t limit);

// The killmail an entry names; none for an id of 0 or no hash text.
std::optional<ZkbKillRef> zkb_kill_ref(const nlohmann::json& entry);

// None when the victim's ship type doesn't read. The killmail as ESI's answer was read, or as
// kept in the cache.
std::optional<ZkillLoss> read_zkill_killmail(const nlohmann::json& entry, const simdjson::dom::element& killmail,
                                             const DogmaTables& tables);
std::optional<ZkillLoss> read_zkill_killmail(const nlohmann::json& entry, const nlohmann::json& killmail,
                                             const DogmaTables& tables);

}  // namespace brelvix::domain
