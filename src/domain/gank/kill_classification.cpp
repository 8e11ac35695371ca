#include "domain/gank/kill_classification.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr double GANKER_SECURITY_STATUS = -5.0;
constexpr double LONGEST_RETRY_AFTER = 86400;

// zKillboard wraps the ESI killmail in `esi`; older answers are the killmail itself.
const json& killmail_of(const json& entry) {
  const json* esi = json_member(entry, "esi");
  return esi && esi->is_object() ? *esi : entry;
}

const json* zkb_fact(const json& entry, std::string_view name) {
  const json* zkb = json_member(entry, "zkb");
  return zkb ? json_member(*zkb, name) : nullptr;
}

bool has_label(const json& entry, std::string_view label) {
  return json_has_text_element(zkb_fact(entry, "labels"), label);
}

bool names_a_pilot(const json& attacker) {
  return json_integer(json_member(attacker, "character_id")).value_or(0) > 0;
}

// An attacker without a pilot never counts, however low its security status.
bool has_ganker_pilot(const json& killmail) {
  const json* attackers = json_member(killmail, "attackers");
  if (!attackers || !attackers->is_array()) return false;
  return std::ranges::any_of(*attackers, [](const json& attacker) {
    auto security = json_number(json_member(attacker, "security_status"));
    return names_a_pilot(attacker) && security && *security <= GANKER_SECURITY_STATUS;
  });
}

}  // namespace

std::vector<Attacker> gank_parse_attackers(const json& attackers) {
  std::vector<Attacker> pilots;
  if (!attackers.is_array()) return pilots;
  for (const json& attacker : attackers) {
    if (!names_a_pilot(attacker)) continue;
    pilots.push_back({json_i64(attacker, "character_id"), json_i64(attacker, "corporation_id"),
                      json_i64(attacker, "alliance_id")});
  }
  return pilots;
}

std::optional<GankKill> gank_parse_kill(const json& entry) {
  const json& killmail = killmail_of(entry);
  int64_t killmail_id = json_i64(killmail, "killmail_id");
  const std::string* time = json_text(killmail, "killmail_time");
  if (!time || killmail_id == 0) return std::nullopt;
  GankKill kill;
  kill.killmail_id = killmail_id;
  kill.time = *time;
  kill.system_id = json_i64(killmail, "solar_system_id");
  kill.value = json_number(zkb_fact(entry, "totalValue")).value_or(0);
  if (const json* attackers = json_member(killmail, "attackers")) {
    kill.attackers = gank_parse_attackers(*attackers);
  }
  return kill;
}

bool gank_is_gank(const json& entry) {
  const json* labels = zkb_fact(entry, "labels");
  if (!labels || !labels->is_array()) return false;
  if (json_has_text_element(labels, "ganked")) return true;
  return json_has_text_element(labels, "loc:highsec") && has_ganker_pilot(killmail_of(entry));
}

std::optional<Fight> gank_parse_fight(const json& entry) {
  if (!has_label(entry, "pvp") || gank_is_gank(entry)) return std::nullopt;
  auto kill = gank_parse_kill(entry);
  if (!kill || kill->attackers.empty()) return std::nullopt;
  Fight fight{kill->killmail_id, std::move(kill->time), kill->system_id, {}};
  for (const Attacker& attacker : kill->attackers) fight.attackers.push_back(attacker.character_id);
  return fight;
}

std::optional<Concorded> gank_parse_concorded(const json& entry) {
  const json& killmail = killmail_of(entry);
  const json* attackers = json_member(killmail, "attackers");
  if (!attackers || !attackers->is_array()) return std::nullopt;
  bool concord = std::ranges::any_of(*attackers, [](const json& attacker) {
    return json_integer(json_member(attacker, "corporation_id")) == CONCORD_CORPORATION_ID;
  });
  const json* victim = json_member(killmail, "victim");
  const std::string* time = json_text(killmail, "killmail_time");
  // A drone or structure victim has no pilot, so CONCORD punished nobody.
  if (!concord || !victim || json_i64(*victim, "character_id") == 0 || !time) return std::nullopt;
  int64_t killmail_id = json_i64(killmail, "killmail_id");
  if (killmail_id == 0) return std::nullopt;
  return Concorded{killmail_id,
                   *time,
                   json_i64(killmail, "solar_system_id"),
                   json_i64(*victim, "character_id"),
                   json_i64(*victim, "corporation_id"),
                   json_i64(*victim, "alliance_id")};
}

double gank_next_backoff(double previous, double base, double cap,
                         std::optional<double> retry_after) {
  double next = previous > 0 ? std::min(previous * 2, cap) : base;
  if (retry_after && std::isfinite(*retry_after) && *retry_after > 0) {
    next = std::max(next, std::min(*retry_after, LONGEST_RETRY_AFTER));
  }
  return next;
}

}  // namespace brelvix::domain
