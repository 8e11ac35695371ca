#include "domain/gank/system_killers.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr uint64_t STRUCTURE_LOSS_WEIGHT = 10;

// alliance_id, corporation_id and ship_type_id of one attacker or the victim; 0 when absent.
template <class Value>
struct SideIds {
  int64_t alliance = 0;
  int64_t corporation = 0;
  int64_t ship_type = 0;

  explicit SideIds(const Value& side) {
    JsonAccess<Value>::each_member(side, [this](std::string_view key, const auto& value) {
      int64_t id = JsonAccess<Value>::integer(value).value_or(0);
      if (key == "alliance_id") alliance = id;
      if (key == "corporation_id") corporation = id;
      if (key == "ship_type_id") ship_type = id;
    });
  }
  std::optional<Party> group() const { return group_party(alliance, corporation); }
};

template <class Value>
std::optional<KillmailParties> read_parties(const Value& killmail) {
  using Access = JsonAccess<Value>;
  std::optional<std::string_view> time;
  JsonKept<Value> attackers;
  JsonKept<Value> victim;
  // Each member met is assigned, so a key named twice counts by its last value.
  bool is_object = Access::each_member(killmail, [&](std::string_view key, const Value& value) {
    if (key == "killmail_time") time = Access::text(value);
    if (key == "attackers") attackers.keep(value);
    if (key == "victim") victim.keep(value);
  });
  if (!is_object || !time) return std::nullopt;
  KillmailParties parties;
  parties.time = std::string(*time);
  if (const Value* list = attackers.get()) {
    Access::each_element(*list, [&](const Value& attacker) {
      if (auto group = SideIds<Value>(attacker).group()) parties.attacker_groups.push_back(*group);
    });
  }
  if (const Value* side = victim.get()) {
    SideIds<Value> ids(*side);
    parties.victim_group = ids.group();
    parties.victim_ship_type_id = ids.ship_type;
  }
  return parties;
}

uint64_t score(const SystemKillerRow& row) {
  return row.kills + row.losses + STRUCTURE_LOSS_WEIGHT * row.structures_lost;
}

}  // namespace

std::optional<KillmailParties> read_killmail_parties(const json& killmail) { return read_parties(killmail); }

std::optional<KillmailParties> read_killmail_parties(const simdjson::dom::element& killmail) {
  return read_parties(killmail);
}

SystemKillerTally::SystemKillerTally(std::string cutoff, ShipTypeTest is_structure)
    : cutoff_(std::move(cutoff)), is_structure_(std::move(is_structure)) {}

void SystemKillerTally::add(const KillmailParties& killmail) {
  if (killmail.time < cutoff_) return;
  std::set<Party> counted;  // a group's many pilots make one kill
  for (const Party& group : killmail.attacker_groups) {
    if (counted.insert(group).second) ++killer_group_entry(rows_, group, killmail.time).kills;
  }
  if (!killmail.victim_group) return;
  SystemKillerRow& row = killer_group_entry(rows_, *killmail.victim_group, killmail.time);
  ++row.losses;
  if (is_structure_(killmail.victim_ship_type_id)) ++row.structures_lost;
}

std::vector<SystemKillerRow> SystemKillerTally::ranked() const {
  std::vector<SystemKillerRow> ranked;
  for (const auto& [group, row] : rows_) ranked.push_back(row);
  std::ranges::stable_sort(ranked, [](const SystemKillerRow& a, const SystemKillerRow& b) {
    if (score(a) != score(b)) return score(a) > score(b);
    return a.last_time > b.last_time;
  });
  return ranked;
}

SystemKillerRow& killer_group_entry(std::map<Party, SystemKillerRow>& rows, const Party& group,
                                    std::string_view time) {
  auto [it, made] = rows.try_emplace(group);
  SystemKillerRow& row = it->second;
  if (made) {
    row.id = group.id;
    row.kind = group.kind;
  }
  if (time > row.last_time) row.last_time = time;
  return row;
}

std::vector<SystemKillerRow> summarize_system_killers(std::span<const json> killmails,
                                                      std::string_view cutoff,
                                                      const ShipTypeTest& is_structure) {
  SystemKillerTally tally{std::string(cutoff), is_structure};
  for (const json& killmail : killmails) {
    if (auto parties = read_killmail_parties(killmail)) tally.add(*parties);
  }
  return tally.ranked();
}

std::optional<std::string> newest_killmail_time(std::span<const json> killmails) {
  const std::string* newest = nullptr;
  for (const json& killmail : killmails) {
    const std::string* time = json_text(killmail, "killmail_time");
    if (time && (!newest || *time > *newest)) newest = time;
  }
  if (!newest) return std::nullopt;
  return *newest;
}

}  // namespace brelvix::domain
