// Plans one pilot's contact changes from the ranked ganker list. Only contacts this program
// added itself are ever changed or removed; the player's own contacts are left alone, and a
// party the player already has on the list is never added.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "domain/gank/contact_sync.hpp"
#include "domain/gank/ganker_ranking.hpp"

namespace brelvix::domain {

// The game allows 1024 contacts; this many stay free for the player.
inline constexpr int64_t CONTACT_LIST_SIZE = 1024;
inline constexpr int64_t CONTACTS_KEPT_FREE = 100;
inline constexpr int64_t MOST_MARKED_CONTACTS = 300;

struct ContactPlan {
  std::vector<ContactChange> add;  // in ranked order
  std::vector<ContactChange> change;  // in ranked order
  std::vector<int64_t> remove;  // ascending
  uint64_t skipped = 0;  // ranked entries left out for lack of room
};

// The standing a party is marked with: -5 for a single gank, -10 from two.
int32_t ganker_standing(const GankerEntry& entry);

// `applied`: contacts this program added for the pilot; `other_contacts`: every other contact
// of the pilot; `applied_standings`: the current standing of each applied contact still there.
ContactPlan gank_plan_contacts(std::span<const GankerEntry> ranked,
                               const std::set<int64_t>& applied,
                               const std::set<int64_t>& other_contacts,
                               const std::map<int64_t, int32_t>& applied_standings);

}  // namespace brelvix::domain
