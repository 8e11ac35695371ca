// Works out whom the gank watch marks: whole alliances and corporations that gank often
// enough, single pilots otherwise, ranked by how much they gank. Pure; the ranking step of the
// gank watch feeds it the stored ganks and the ids that must never be marked.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domain/gank/party.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::domain {

struct GankerEntry {
  std::string last_time;  // newest gank time counted, ESI UTC text
  std::vector<std::pair<int64_t, uint64_t>> systems;  // (system id, ganks): most first, then id
  int64_t id = 0;
  uint64_t ganks = 0;  // distinct killmails
  double isk = 0;
  uint64_t pilots = 0;  // distinct attacking pilots; 1 for a pilot entry
  PartyKind kind = PartyKind::pilot;
};

// What one party has done so far while the ganks are counted. The ganks are counted one at a
// time, so a killmail is the same one as the last counted exactly when its index is.
struct GankerTally {
  uint64_t ganks = 0;
  size_t last_gank = SIZE_MAX;  // index of the gank counted last
  std::map<int64_t, uint64_t> system_ganks;
  std::unordered_set<int64_t> pilots;
  double isk = 0;
  std::string last_time;
};

// A pilot's current groups, as ESI gives them when the list is checked.
struct PilotAffiliation {
  int64_t corporation_id = 0;
  int64_t alliance_id = 0;
};

// Ganks before `cutoff` (compared as texts) are left out, and a killmail given twice counts
// once, as its first copy; a group needs `min_group` ganks (0
// counts as 1) to be listed, and its pilots are then not listed one by one.
std::vector<GankerEntry> gank_rank_attackers(std::span<const GankKill> ganks,
                                             std::string_view cutoff, uint64_t min_group,
                                             const std::set<int64_t>& excluded);

GankerEntry gank_finish_ranked_entry(const GankerTally& tally, int64_t id, PartyKind kind);

// Drops excluded entries, and pilots whose current corporation or alliance is excluded
// (pilots missing from `affiliations` stay). Order is kept.
std::vector<GankerEntry> gank_filter_excluded(
    std::vector<GankerEntry> ranked, const std::set<int64_t>& excluded,
    const std::map<int64_t, PilotAffiliation>& affiliations);

}  // namespace brelvix::domain
