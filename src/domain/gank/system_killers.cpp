#include "domain/gank/system_killers.hpp"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

constexpr uint64_t STRUCTURE_LOSS_WEIGHT = 10;

std::optional<Party> group_of(const json& member) {
  return group_party(json_i64(member, "alliance_id"), json_i64(member, "corporation_id"));
}

uint64_t score(const SystemKillerRow& row) {
  return row.kills + row.losses + STRUCTURE_LOSS_WEIGHT * row.structures_lost;
}

void count_killmail(std::map<Party, SystemKillerRow>& rows, const json& killmail,
                    const std::string& time, const ShipTypeTest& is_structure) {
  const json* attackers = json_member(killmail, "attackers");
  if (attackers && attackers->is_array()) {
    std::set<Party> counted;  // a group's many pilots make one kill
    for (const json& attacker : *attackers) {
      auto group = group_of(attacker);
      if (!group || !counted.insert(*group).second) continue;
      ++killer_group_entry(rows, *group, time).kills;
    }
  }
  const json* victim = json_member(killmail, "victim");
  if (!victim) return;
  auto group = group_of(*victim);
  if (!group) return;
  SystemKillerRow& row = killer_group_entry(rows, *group, time);
  ++row.losses;
  if (is_structure(json_i64(*victim, "ship_type_id"))) ++row.structures_lost;
}

}  // namespace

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
  std::map<Party, SystemKillerRow> rows;
  for (const json& killmail : killmails) {
    const std::string* time = json_text(killmail, "killmail_time");
    if (!time || *time < cutoff) continue;
    count_killmail(rows, killmail, *time, is_structure);
  }
  std::vector<SystemKillerRow> ranked;
  for (auto& [group, row] : rows) ranked.push_back(std::move(row));
  std::ranges::stable_sort(ranked, [](const SystemKillerRow& a, const SystemKillerRow& b) {
    if (score(a) != score(b)) return score(a) > score(b);
    return a.last_time > b.last_time;
  });
  return ranked;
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
