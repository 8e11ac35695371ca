// Whom the gank watch marks: the ganks stored for the watched area in the last `days`, ranked,
// without the player's own side: the pilots, every corporation and alliance they belong or
// ever belonged to, the never list and every positive contact of the pilots', their
// corporations' and alliances' lists. Asks ESI for affiliations and contact lists; three
// process-wide caches (affiliations and own groups an hour, blue contacts 15 minutes) keep
// page views and background runs from asking again.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_error.hpp"
#include "domain/gank/ganker_ranking.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::app {

inline constexpr std::string_view RANKING_NOT_CONFIRMED =
    "Couldn't confirm your own corporations, alliances and blue contacts with ESI, so no contacts were changed "
    "this round.";

inline constexpr std::string_view READ_CONTACTS_SCOPE = "esi-characters.read_contacts.v1";
inline constexpr std::string_view WRITE_CONTACTS_SCOPE = "esi-characters.write_contacts.v1";

// The ranked gankers, most active first; the area's error, or RANKING_NOT_CONFIRMED when the
// player's side can't be confirmed (nothing may be marked then).
std::expected<std::vector<domain::GankerEntry>, std::string> gank_rank_gankers(const domain::Cfg& cfg);

// Each pilot's current corporation and alliance (0 for none); pilots ESI didn't answer for
// are missing. Never fails as a whole.
std::map<int64_t, domain::PilotAffiliation> gank_fetch_affiliations(const std::vector<int64_t>& ids);

struct AffiliationRow {
  int64_t character_id = 0;
  domain::PilotAffiliation groups;
};

// The rows of a /characters/affiliation answer, each id 0 when missing or no integer; none
// when the answer is no array.
std::optional<std::vector<AffiliationRow>> read_affiliation_answer(const nlohmann::json& answer);

// Adds the contacts of one list read with a standing above 0; a failed read clears `ok`.
void collect_blue_contacts(const std::expected<nlohmann::json, core::EsiError>& read, bool& ok,
                           std::set<int64_t>& blue);

// Empties the three caches, as at the start of a process.
void gank_ranking_caches_forget();

}  // namespace brelvix::app
