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

namespace simdjson::dom {
class element;
}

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

// What the summary reads of one killmail: its time and the groups on either side.
struct KillmailParties {
  std::string time;
  // One per attacker that has a group, in killmail order, repeats kept.
  std::vector<Party> attacker_groups;
  // None without a victim or when the victim has no group.
  std::optional<Party> victim_group;
  int64_t victim_ship_type_id = 0;
};

// None for a killmail without a "killmail_time" text. Both kinds of JSON read alike, a key
// named twice counting by its last value.
std::optional<KillmailParties> read_killmail_parties(const nlohmann::json& killmail);
std::optional<KillmailParties> read_killmail_parties(const simdjson::dom::element& killmail);

// The summary built one killmail at a time, as they are read.
class SystemKillerTally {
 public:
  // Killmails before `cutoff` (compared as texts) are left out.
  SystemKillerTally(std::string cutoff, ShipTypeTest is_structure);

  void add(const KillmailParties& killmail);

  // Ranked by kills + losses + 10 x structures lost, then newest first.
  std::vector<SystemKillerRow> ranked() const;

 private:
  std::string cutoff_;
  ShipTypeTest is_structure_;
  std::map<Party, SystemKillerRow> rows_;
};

std::vector<SystemKillerRow> summarize_system_killers(std::span<const nlohmann::json> killmails,
                                                      std::string_view cutoff,
                                                      const ShipTypeTest& is_structure);

// The group's row, made when new, with its last time raised to `time` when that is newer.
SystemKillerRow& killer_group_entry(std::map<Party, SystemKillerRow>& rows, const Party& group,
                                    std::string_view time);

// The greatest killmail time text; none when no killmail has one.
std::optional<std::string> newest_killmail_time(std::span<const nlohmann::json> killmails);

}  // namespace brelvix::domain
