/*
 * Builds the list of gankers to mark by ranking the stored ganks and taking the player's own side
 * out of it. The own pilots and groups are needed before the ranking, the affiliations of the
 * ranked pilots and the blue contacts after it, for the last filter. If any of these can't be
 * confirmed the whole ranking is refused, because a gap could get a friend marked. Three caches,
 * each with its own lock, are shared by all callers in the process, and the two id sets are cached
 * only when complete.
 */
#include "app/gank/gank_ranking.hpp"

#include <algorithm>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "app/gank/gank_area.hpp"
#include "app/gank/gank_store.hpp"
#include "app/gank/kill_store.hpp"
#include "base/format.hpp"
#include "core/esi/client_builders.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/gank/party.hpp"
#include "domain/gank/records_json.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr double AFFILIATION_LIFETIME = 3600;
constexpr double OWN_GROUPS_LIFETIME = 3600;
constexpr double BLUE_CONTACTS_LIFETIME = 900;
constexpr size_t AFFILIATIONS_PER_REQUEST = 1000;
constexpr std::string_view CORPORATION_CONTACTS_SCOPE = "esi-corporations.read_contacts.v1";
constexpr std::string_view ALLIANCE_CONTACTS_SCOPE = "esi-alliances.read_contacts.v1";

struct AffiliationCache {
  std::mutex lock;
  std::map<int64_t, std::pair<double, domain::PilotAffiliation>> entries;  // fetched at, groups
};

// One set of ids and when it was built. Its lock is held across the ESI reads that build it,
// so a second caller waits and then finds it fresh.
struct IdSetCache {
  std::mutex lock;
  std::optional<std::pair<double, std::set<int64_t>>> built;

  // Gives the kept ids while they are younger than the lifetime, else null. The pointer leads into
  // the cache, so the caller must hold the lock until it has copied the set.
  const std::set<int64_t>* fresh(double now, double lifetime) const {
    return built && now - built->first < lifetime ? &built->second : nullptr;
  }
};

AffiliationCache& affiliation_cache() {
  static AffiliationCache cache;
  return cache;
}

IdSetCache& own_groups_cache() {
  static IdSetCache cache;
  return cache;
}

IdSetCache& blue_contacts_cache() {
  static IdSetCache cache;
  return cache;
}

bool has_scope(const core::Character& pilot, std::string_view scope) {
  return std::ranges::find(pilot.scopes, scope) != pilot.scopes.end();
}

std::optional<std::vector<core::Character>> stored_pilots() {
  auto store = core::load_character_store();
  if (!store) return std::nullopt;
  return store->list();
}

std::vector<int64_t> ids_of(const std::vector<core::Character>& pilots) {
  std::vector<int64_t> ids;
  for (const core::Character& pilot : pilots) ids.push_back(pilot.character_id);
  return ids;
}

std::optional<std::vector<AffiliationRow>> post_affiliations(const core::EsiClient& client, std::vector<int64_t> ids) {
  auto answer = client.post_json("/characters/affiliation", json(std::move(ids)));
  // An error and an empty answer both give none, which callers must tell apart from an answer with
  // no rows.
  if (!answer || !*answer) return std::nullopt;
  return read_affiliation_answer(**answer);
}

// Every pilot's corporation and alliance, NPC corporations too; none unless ESI answered for
// each pilot.
std::optional<std::set<int64_t>> fetch_own_groups(const std::vector<int64_t>& pilot_ids) {
  std::set<int64_t> groups;
  // Without pilots there are no groups to confirm, so the empty set is a valid result and ESI
  // isn't asked.
  if (pilot_ids.empty()) return groups;
  auto client = core::esi_client_public();
  if (!client) return std::nullopt;
  auto rows = post_affiliations(*client, pilot_ids);
  if (!rows) return std::nullopt;
  std::set<int64_t> answered;
  for (const AffiliationRow& row : *rows) {
    answered.insert(row.character_id);
    for (int64_t id : {row.groups.corporation_id, row.groups.alliance_id}) {
      // 0 stands for no alliance or an unreadable id and must not become a member of the set.
      if (id > 0) groups.insert(id);
    }
  }
  // A pilot left out of the answer would leave its groups unprotected, so a partial answer counts
  // as a failure.
  if (!std::ranges::all_of(pilot_ids, [&](int64_t id) { return answered.contains(id); })) return std::nullopt;
  return groups;
}

// The stored own groups with the new ones, saved when they grew; a failed save still counts
// them for this call.
std::vector<int64_t> remember_own_groups(const std::set<int64_t>& groups) {
  // Keeps the list sorted and without repeats, which the binary search below relies on: known 5, 9
  // with new 7, 9 gives 5, 7, 9.
  auto merged = [&groups](std::vector<int64_t> known) {
    known.insert(known.end(), groups.begin(), groups.end());
    std::ranges::sort(known);
    known.erase(std::unique(known.begin(), known.end()), known.end());
    return known;
  };
  // A state that can't be read counts as one with no groups remembered.
  std::vector<int64_t> known = load_gank_state().value_or(domain::State{}).own_groups;
  if (std::ranges::all_of(groups, [&](int64_t id) { return std::ranges::binary_search(known, id); })) return known;
  // Merges into the list as it is at the time of the update, not into the copy read above, so
  // groups stored in between aren't lost.
  auto stored = update_gank_state([&](domain::State& state) { state.own_groups = merged(state.own_groups); });
  return stored ? stored->own_groups : merged(std::move(known));
}

// The player's pilots and every group they belong or belonged to.
std::optional<std::set<int64_t>> own_set() {
  IdSetCache& cache = own_groups_cache();
  std::lock_guard hold(cache.lock);
  double now = base::unix_now();
  if (const auto* fresh = cache.fresh(now, OWN_GROUPS_LIFETIME)) return *fresh;
  auto pilots = stored_pilots();
  if (!pilots) return std::nullopt;
  std::vector<int64_t> pilot_ids = ids_of(*pilots);
  // Asks ESI directly instead of going through the affiliation cache, so the groups are current
  // when the set is built.
  auto groups = fetch_own_groups(pilot_ids);
  if (!groups) return std::nullopt;
  std::set<int64_t> own(pilot_ids.begin(), pilot_ids.end());
  own.insert(groups->begin(), groups->end());
  // Brings back groups the pilots have left: after a move from corporation A to B, ESI names only
  // B, but A is still in the stored list.
  for (int64_t id : remember_own_groups(*groups)) own.insert(id);
  // Reached only with a full set. After a failure nothing is kept, and the next call asks again.
  cache.built.emplace(now, own);
  return own;
}

// The pilots' player corporations and alliances, and every positive contact of their lists.
std::optional<std::set<int64_t>> blue_set() {
  IdSetCache& cache = blue_contacts_cache();
  std::lock_guard hold(cache.lock);
  double now = base::unix_now();
  if (const auto* fresh = cache.fresh(now, BLUE_CONTACTS_LIFETIME)) return *fresh;
  auto pilots = stored_pilots();
  if (!pilots) return std::nullopt;
  auto affiliations = gank_fetch_affiliations(ids_of(*pilots));
  std::set<int64_t> blue;
  for (const core::Character& pilot : *pilots) {
    auto found = affiliations.find(pilot.character_id);
    // One pilot without a known affiliation spoils the set, since its corporation and alliance
    // would be missing from it.
    if (found == affiliations.end()) return std::nullopt;
    const domain::PilotAffiliation& groups = found->second;
    // An NPC corporation is nobody's friend: its members gank too.
    if (groups.corporation_id > 0 && !domain::is_npc_corporation(groups.corporation_id)) {
      blue.insert(groups.corporation_id);
    }
    if (groups.alliance_id > 0) blue.insert(groups.alliance_id);
  }

  // Cleared by any failed list read. The loop still goes through the remaining pilots, but the set
  // is then dropped as a whole.
  bool ok = true;
  std::set<int64_t> corporations_read;
  std::set<int64_t> alliances_read;
  for (const core::Character& pilot : *pilots) {
    // A pilot that must sign in again, or has no client, adds no contact lists but doesn't fail
    // the set. Its corporation and alliance were already added above.
    if (pilot.needs_relogin) continue;
    auto client = core::esi_client_for_character(pilot.character_id);
    if (!client) continue;
    const domain::PilotAffiliation& groups = affiliations.at(pilot.character_id);
    if (has_scope(pilot, READ_CONTACTS_SCOPE)) {
      collect_blue_contacts(client->get_all_pages_json(fmt::format("/characters/{}/contacts", pilot.character_id)),
                            ok, blue);
    }
    // The insert must stay last in the condition. It claims the corporation for this pilot, so if
    // it ran before the scope check, a pilot without the scope would keep a later one from reading
    // the list.
    if (groups.corporation_id > 0 && !domain::is_npc_corporation(groups.corporation_id) &&
        has_scope(pilot, CORPORATION_CONTACTS_SCOPE) && corporations_read.insert(groups.corporation_id).second) {
      collect_blue_contacts(
          client->get_all_pages_json(fmt::format("/corporations/{}/contacts", groups.corporation_id)), ok, blue);
    }
    // The same for alliances: two pilots of one alliance who both have the scope cause one
    // request, not two.
    if (groups.alliance_id > 0 && has_scope(pilot, ALLIANCE_CONTACTS_SCOPE) &&
        alliances_read.insert(groups.alliance_id).second) {
      collect_blue_contacts(client->get_all_pages_json(fmt::format("/alliances/{}/contacts", groups.alliance_id)),
                            ok, blue);
    }
  }
  if (!ok) return std::nullopt;
  // A contact without a readable id was collected as 0 and is taken out here.
  std::erase_if(blue, [](int64_t id) { return id < 1; });
  cache.built.emplace(now, blue);
  return blue;
}

}  // namespace

// Answers from the cache first and asks ESI for the rest. The cache lock is free during the
// requests, so other callers aren't held up, though two of them may fetch the same pilot.
std::map<int64_t, domain::PilotAffiliation> gank_fetch_affiliations(const std::vector<int64_t>& ids) {
  std::map<int64_t, domain::PilotAffiliation> known;
  std::vector<int64_t> to_fetch;
  AffiliationCache& cache = affiliation_cache();
  {
    std::lock_guard hold(cache.lock);
    double now = base::unix_now();
    for (int64_t id : ids) {
      auto entry = cache.entries.find(id);
      if (entry != cache.entries.end() && now - entry->second.first < AFFILIATION_LIFETIME) {
        known[id] = entry->second.second;
      } else {
        to_fetch.push_back(id);
      }
    }
  }
  if (to_fetch.empty()) return known;
  auto client = core::esi_client_public();
  if (!client) return known;
  // Sends at most 1000 ids per request: 2500 ids go out as 1000, 1000 and 500.
  for (size_t start = 0; start < to_fetch.size(); start += AFFILIATIONS_PER_REQUEST) {
    size_t end = std::min(to_fetch.size(), start + AFFILIATIONS_PER_REQUEST);
    // A chunk that fails leaves its pilots missing, for the caller to judge.
    auto rows = post_affiliations(*client, std::vector<int64_t>(to_fetch.begin() + static_cast<std::ptrdiff_t>(start),
                                                                to_fetch.begin() + static_cast<std::ptrdiff_t>(end)));
    if (!rows) continue;
    std::lock_guard hold(cache.lock);
    double now = base::unix_now();
    // Rows are taken by the id in the answer, not by their position in the request, so a pilot
    // left out simply stays missing.
    for (const AffiliationRow& row : *rows) {
      cache.entries[row.character_id] = {now, row.groups};
      known[row.character_id] = row.groups;
    }
  }
  return known;
}

std::optional<std::vector<AffiliationRow>> read_affiliation_answer(const json& answer) {
  if (!answer.is_array()) return std::nullopt;
  std::vector<AffiliationRow> rows;
  for (const json& element : answer) {
    // An element with a missing id still gives a row, with 0 in that field, so callers check for
    // ids above 0.
    rows.push_back({domain::json_i64(element, "character_id"),
                    {domain::json_i64(element, "corporation_id"), domain::json_i64(element, "alliance_id")}});
  }
  return rows;
}

void collect_blue_contacts(const std::expected<json, core::EsiError>& read, bool& ok, std::set<int64_t>& blue) {
  if (!read) {
    // Only ever cleared here, never set, so one flag can collect the outcome of many reads.
    ok = false;
    return;
  }
  if (!read->is_array()) return;
  for (const json& contact : *read) {
    // A standing of 5 makes the contact blue; 0, -10 or no standing at all doesn't.
    if (domain::json_number(contact, "standing").value_or(0) > 0) blue.insert(domain::json_i64(contact, "contact_id"));
  }
}

std::expected<std::vector<domain::GankerEntry>, std::string> gank_rank_gankers(const domain::Cfg& cfg) {
  auto area = gank_compute_area(cfg);
  if (!area) return std::unexpected(area.error());
  auto own = own_set();
  if (!own) return std::unexpected(std::string(RANKING_NOT_CONFIRMED));

  int64_t days = std::max<int64_t>(cfg.days, 1);
  std::string cutoff = domain::iso_utc_from_secs(base::unix_now() - static_cast<double>(days) * 86400);
  // The never list and the own side are left out of the ranking itself, while blue contacts are
  // filtered from its result.
  std::set<int64_t> excluded(cfg.never.begin(), cfg.never.end());
  excluded.insert(own->begin(), own->end());
  auto ranked = domain::gank_rank_attackers(gank_kills_since(cutoff, area->systems), cutoff, cfg.min_group, excluded);

  std::vector<int64_t> pilots;
  for (const domain::GankerEntry& entry : ranked) {
    if (entry.kind == domain::PartyKind::pilot) pilots.push_back(entry.id);
  }
  auto affiliations = gank_fetch_affiliations(pilots);
  // A pilot may be friendly only through its corporation or alliance, so one with unknown groups
  // can't be judged and stops the ranking.
  if (!std::ranges::all_of(pilots, [&](int64_t id) { return affiliations.contains(id); })) {
    return std::unexpected(std::string(RANKING_NOT_CONFIRMED));
  }
  auto blue = blue_set();
  if (!blue) return std::unexpected(std::string(RANKING_NOT_CONFIRMED));
  // The own side goes into the last filter too, this time to be compared with the ranked pilots'
  // groups as well.
  std::set<int64_t> friendly = *own;
  friendly.insert(blue->begin(), blue->end());
  return domain::gank_filter_excluded(std::move(ranked), friendly, affiliations);
}

void gank_ranking_caches_forget() {
  {
    std::lock_guard hold(affiliation_cache().lock);
    affiliation_cache().entries.clear();
  }
  // The locks are taken one after another and never together, so this can't deadlock with
  // blue_set, which takes the affiliation lock while holding its own.
  for (IdSetCache* cache : {&own_groups_cache(), &blue_contacts_cache()}) {
    std::lock_guard hold(cache->lock);
    cache->built.reset();
  }
}

}  // namespace brelvix::app
