/*
 * Tallies every gank both for its pilots and for their groups, then lists the groups that gank
 * often enough and the pilots whom no such group covers. Pilots and groups share one ranking. A
 * separate filter drops entries by the affiliations the caller hands in.
 */
#include "domain/gank/ganker_ranking.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

// The party's share of one gank: its value and system count once per killmail.
void count_gank(GankerTally& tally, size_t gank_index, const GankKill& gank, int64_t pilot_id) {
  // Three pilots of one group on the same killmail add one gank and its value once, but three
  // pilots. SIZE_MAX matches no index, so a party's first gank is counted.
  if (tally.last_gank != gank_index) {
    tally.last_gank = gank_index;
    ++tally.ganks;
    tally.isk += gank.value;
    ++tally.system_ganks[gank.system_id];
    if (gank.time > tally.last_time) tally.last_time = gank.time;
  }
  tally.pilots.insert(pilot_id);
}

// The id settles what ganks and time leave equal, so the order of two different parties doesn't
// depend on the input. The ISK value plays no part.
bool ranks_before(const GankerEntry& a, const GankerEntry& b) {
  if (a.ganks != b.ganks) return a.ganks > b.ganks;
  if (a.last_time != b.last_time) return a.last_time > b.last_time;
  return a.id < b.id;
}

}  // namespace

GankerEntry gank_finish_ranked_entry(const GankerTally& tally, int64_t id, PartyKind kind) {
  GankerEntry entry;
  entry.last_time = tally.last_time;
  // The map hands over the systems by ascending id, and the stable sort keeps that order among
  // equal counts.
  entry.systems.assign(tally.system_ganks.begin(), tally.system_ganks.end());
  std::ranges::stable_sort(entry.systems, [](const auto& a, const auto& b) {
    return a.second > b.second;
  });
  entry.id = id;
  entry.ganks = tally.ganks;
  entry.isk = tally.isk;
  entry.pilots = tally.pilots.size();
  entry.kind = kind;
  return entry;
}

std::vector<GankerEntry> gank_rank_attackers(std::span<const GankKill> ganks,
                                             std::string_view cutoff, uint64_t min_group,
                                             const std::set<int64_t>& excluded) {
  std::map<int64_t, GankerTally> pilots;
  std::map<Party, GankerTally> groups;
  std::map<int64_t, std::set<Party>> groups_of_pilot;
  std::unordered_set<int64_t> counted;
  for (size_t index = 0; index < ganks.size(); ++index) {
    const GankKill& gank = ganks[index];
    // The time is tested before the id is recorded, so a copy that is too old doesn't block a
    // later copy inside the window.
    if (gank.time < cutoff || !counted.insert(gank.killmail_id).second) continue;
    for (const Attacker& attacker : gank.attackers) {
      count_gank(pilots[attacker.character_id], index, gank, attacker.character_id);
      auto group = group_party(attacker.alliance_id, attacker.corporation_id);
      if (!group) continue;
      count_gank(groups[*group], index, gank, attacker.character_id);
      // A set, because a pilot can appear under different groups from one gank to the next.
      groups_of_pilot[attacker.character_id].insert(*group);
    }
  }

  uint64_t minimum = std::max<uint64_t>(min_group, 1);
  std::vector<GankerEntry> ranked;
  std::set<Party> kept;
  for (const auto& [group, tally] : groups) {
    // An excluded group is left out of `kept`; the test on `excluded` below is what keeps its
    // pilots off the list.
    if (tally.ganks < minimum || excluded.contains(group.id)) continue;
    kept.insert(group);
    ranked.push_back(gank_finish_ranked_entry(tally, group.id, group.kind));
  }
  for (const auto& [pilot_id, tally] : pilots) {
    if (excluded.contains(pilot_id)) continue;
    // A pilot is marked through a listed group, and never when a group of theirs is spared.
    bool covered = std::ranges::any_of(groups_of_pilot[pilot_id], [&](const Party& group) {
      return kept.contains(group) || excluded.contains(group.id);
    });
    // With a minimum of 3, a pilot whose only group has 2 ganks is listed alone. One listed group
    // is enough to cover a pilot, even for ganks made under another group.
    if (!covered) ranked.push_back(gank_finish_ranked_entry(tally, pilot_id, PartyKind::pilot));
  }
  std::ranges::stable_sort(ranked, ranks_before);
  return ranked;
}

std::vector<GankerEntry> gank_filter_excluded(
    std::vector<GankerEntry> ranked, const std::set<int64_t>& excluded,
    const std::map<int64_t, PilotAffiliation>& affiliations) {
  // A pilot is judged by the groups in `affiliations`, which may differ from those on the
  // killmails; a group entry is judged by its own id alone.
  std::erase_if(ranked, [&](const GankerEntry& entry) {
    if (excluded.contains(entry.id)) return true;
    if (entry.kind != PartyKind::pilot) return false;
    auto it = affiliations.find(entry.id);
    return it != affiliations.end() && (excluded.contains(it->second.corporation_id) ||
                                         excluded.contains(it->second.alliance_id));
  });
  return ranked;
}

}  // namespace brelvix::domain
