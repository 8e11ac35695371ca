// "Who lives here" for one system: the alliances and corporations that kill, die and lose
// structures there, from the system's recent killmails (ESI's killmail JSON). Pure; the chain
// map fetches the killmails and says which ship types are structures.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/gank/party.hpp"

namespace brelvix::domain {

struct SystemKillerRow {
  std::string last_time;  // newest killmail time counted for the group
  int64_t id = 0;
  uint64_t kills = 0;  // killmails with the group among the attackers
  uint64_t losses = 0;
  uint64_t structures_lost = 0;  // losses whose ship type the caller marks
  PartyKind kind = PartyKind::corporation;  // alliance or corporation
};

using ShipTypeTest = std::function<bool(int64_t ship_type_id)>;

// Killmails before `cutoff` (compared as texts) are left out. Ranked by kills + losses +
// 10 x structures lost, then newest first.
std::vector<SystemKillerRow> summarize_system_killers(std::span<const nlohmann::json> killmails,
                                                      std::string_view cutoff,
                                                      const ShipTypeTest& is_structure);

// The group's row, made when new, with its last time raised to `time` when that is newer.
SystemKillerRow& killer_group_entry(std::map<Party, SystemKillerRow>& rows, const Party& group,
                                    std::string_view time);

// The greatest killmail time text; none when no killmail has one.
std::optional<std::string> newest_killmail_time(std::span<const nlohmann::json> killmails);

}  // namespace brelvix::domain
