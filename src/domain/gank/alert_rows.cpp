/*
 * Folds ganks, CONCORD kills and other fights into one row per alert system. The three passes
 * share a set of seen killmail ids, so their order decides which kind a repeated killmail counts
 * as. Each pass adds to a RowTally, which holds the row along with working data the caller doesn't
 * get. Once all passes are done, finish_row turns that data into the party order and the camp
 * mark, and the rows are sorted.
 */
#include "domain/gank/alert_rows.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "domain/esi_date.hpp"

namespace brelvix::domain {
namespace {

// The limit is inclusive: fights exactly 1800 seconds apart still share a window.
constexpr double CAMP_WINDOW_SECONDS = 1800;
// Used twice: as the fewest fights a window must hold, and as the number of them one pilot must be
// on.
constexpr size_t CAMP_FIGHTS = 3;

// A row being built, with its count per party.
struct RowTally {
  GankAlertRow row;
  // Kills per party, needed only to order the row's `who`; the counts themselves are dropped in
  // finish_row.
  std::map<Party, uint64_t> parties;
  std::vector<Fight> fights;
};

using RowMap = std::unordered_map<int64_t, RowTally>;

// The system's row when the kill belongs in the alert, created on first use.
RowTally* gank_alert_row_for(RowMap& rows, const std::map<int64_t, uint32_t>& alert_systems,
                             std::string_view window_start, int64_t system_id, const std::string& time) {
  auto alert = alert_systems.find(system_id);
  // Null tells the caller to skip the kill. Times are compared as text, so both must be in the
  // same format for the order to be right.
  if (alert == alert_systems.end() || time < window_start) return nullptr;
  // The returned pointer stays good if the map grows later, since an unordered_map doesn't move
  // its elements on a rehash.
  auto [it, created] = rows.try_emplace(system_id);
  RowTally& tally = it->second;
  if (created) {
    tally.row.system_id = system_id;
    tally.row.jumps = alert->second;
  }
  // Kills may arrive in any order, so the newest is tracked here. A fresh row's `last` is empty,
  // and any non-empty time sorts after that.
  if (time > tally.row.last) tally.row.last = time;
  return &tally;
}

// A pilot is counted under the group that group_party finds, and as themselves only when it finds
// none.
Party party_of(int64_t character_id, int64_t corporation_id, int64_t alliance_id) {
  return group_party(alliance_id, corporation_id).value_or(Party{PartyKind::pilot, character_id});
}

// Taking a set means a party gains one per kill, however many of its pilots took part: five
// attackers from one alliance add 1, not 5.
void count_parties(RowTally& tally, const std::set<Party>& parties) {
  for (const Party& party : parties) ++tally.parties[party];
}

void finish_row(RowTally& tally) {
  GankAlertRow& row = tally.row;
  std::vector<std::pair<Party, uint64_t>> counted(tally.parties.begin(), tally.parties.end());
  std::ranges::sort(counted, [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first.id < b.first.id;
  });
  for (const auto& [party, count] : counted) row.who.push_back(party);
  std::ranges::sort(row.kills, [](const AlertKill& a, const AlertKill& b) {
    if (a.time != b.time) return a.time > b.time;
    return a.killmail_id > b.killmail_id;
  });
  // The tally holds a single system's fights, so fights in different systems can't add up to a
  // camp.
  row.camp = gank_detect_camp(tally.fights);
}

}  // namespace

std::vector<GankAlertRow> gank_build_alert_rows(std::span<const GankKill> ganks,
                                                std::span<const Concorded> concorded,
                                                std::span<const Fight> fights,
                                                const std::map<int64_t, uint32_t>& alert_systems,
                                                std::string_view window_start) {
  RowMap rows;
  std::unordered_set<int64_t> seen;
  for (const GankKill& gank : ganks) {
    // The id is marked as seen before the system and time are checked, so a gank left out by those
    // checks doesn't return as a CONCORD kill or a fight.
    if (!seen.insert(gank.killmail_id).second) continue;
    RowTally* tally = gank_alert_row_for(rows, alert_systems, window_start, gank.system_id, gank.time);
    if (!tally) continue;
    ++tally->row.ganks;
    tally->row.isk_lost += gank.value;
    tally->row.kills.push_back({gank.time, gank.killmail_id, AlertKillKind::gank});
    std::set<Party> parties;
    for (const Attacker& attacker : gank.attackers) {
      parties.insert(party_of(attacker.character_id, attacker.corporation_id, attacker.alliance_id));
    }
    count_parties(*tally, parties);
  }
  for (const Concorded& kill : concorded) {
    if (!seen.insert(kill.killmail_id).second) continue;
    RowTally* tally = gank_alert_row_for(rows, alert_systems, window_start, kill.system_id, kill.time);
    if (!tally) continue;
    ++tally->row.concord_kills;
    tally->row.kills.push_back({kill.time, kill.killmail_id, AlertKillKind::concord});
    count_parties(*tally, {party_of(kill.character_id, kill.corporation_id, kill.alliance_id)});
  }
  for (const Fight& fight : fights) {
    if (!seen.insert(fight.killmail_id).second) continue;
    RowTally* tally = gank_alert_row_for(rows, alert_systems, window_start, fight.system_id, fight.time);
    if (!tally) continue;
    ++tally->row.fights;
    tally->row.kills.push_back({fight.time, fight.killmail_id, AlertKillKind::fight});
    // A fight's attackers are bare pilot ids, so they are counted singly rather than under a
    // corporation or alliance.
    std::set<Party> pilots;
    for (int64_t pilot : fight.attackers) pilots.insert({PartyKind::pilot, pilot});
    count_parties(*tally, pilots);
    // Only this pass feeds camp detection; ganks and CONCORD kills take no part in it.
    tally->fights.push_back(fight);
  }

  std::vector<GankAlertRow> finished;
  finished.reserve(rows.size());
  for (auto& [system_id, tally] : rows) {
    // Must run before the row is moved out, as it fills `who` and `camp` from the tally and sorts
    // the kills.
    finish_row(tally);
    finished.push_back(std::move(tally.row));
  }
  // The map yields its systems in no particular order, so this sort is what sets the order of the
  // rows.
  std::ranges::sort(finished, [](const GankAlertRow& a, const GankAlertRow& b) {
    if (a.last != b.last) return a.last > b.last;
    return a.jumps < b.jumps;
  });
  return finished;
}

bool gank_detect_camp(std::span<const Fight> fights) {
  std::vector<std::pair<double, const Fight*>> timed;
  for (const Fight& fight : fights) {
    if (auto at = parse_esi_datetime(fight.time)) timed.emplace_back(*at, &fight);
  }
  // The window scan stops at the first fight that lies too late, which is right only when the
  // fights are in time order.
  std::ranges::stable_sort(timed, {}, &std::pair<double, const Fight*>::first);
  for (size_t start = 0; start < timed.size(); ++start) {
    // Each fight in turn opens a window, and `end` lands one past its last fight. Fights at 0, 900
    // and 1800 seconds give three in the first window; with the last at 1801 only two remain and
    // the window is passed over.
    size_t end = start;
    while (end < timed.size() && timed[end].first - timed[start].first <= CAMP_WINDOW_SECONDS) ++end;
    if (end - start < CAMP_FIGHTS) continue;
    std::unordered_map<int64_t, size_t> fights_of;
    for (size_t i = start; i < end; ++i) {
      // The set keeps a pilot listed twice on one fight from counting twice. Counts start afresh
      // for each window, so three fights with no pilot common to all of them don't make a camp.
      std::unordered_set<int64_t> pilots(timed[i].second->attackers.begin(), timed[i].second->attackers.end());
      for (int64_t pilot : pilots) {
        if (++fights_of[pilot] >= CAMP_FIGHTS) return true;
      }
    }
  }
  return false;
}

}  // namespace brelvix::domain
