// Small steps of bringing a pilot's in-game contacts in line with the ganker list: reading the
// standings of the contacts this program manages, and batching changes so that each standing
// costs one ESI call.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

struct ContactChange {
  uint64_t contact_id = 0;
  int32_t standing = 0;

  bool operator==(const ContactChange&) const = default;
};

struct StandingGroup {
  int32_t standing = 0;
  std::vector<uint64_t> contact_ids;  // in the order the changes came

  bool operator==(const StandingGroup&) const = default;
};

// One group per distinct standing, lowest standing first.
std::vector<StandingGroup> group_contacts_by_standing(std::span<const ContactChange> changes);

// Reads each page (an ESI array of contacts) and records the whole-number standing of every
// tracked contact into `standings`; a later page's entry replaces an earlier one.
void collect_tracked_contact_standings(std::span<const nlohmann::json> pages,
                                       const std::set<int64_t>& tracked,
                                       std::map<int64_t, int32_t>& standings);

}  // namespace brelvix::domain
