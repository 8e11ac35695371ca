/*
 * Serves both ends of a contact sync: it reads the current standings from ESI's pages into a map
 * by contact id, and it batches planned changes by standing.
 */
#include "domain/gank/contact_sync.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// Halves round away from zero, as the game shows standings; what is no number counts as 0.
int32_t whole_standing(const json* value) {
  double standing = json_number(value).value_or(0);
  // Clamping would not stop a NaN, so it is caught first.
  if (std::isnan(standing)) return 0;
  // The clamp comes before the cast because converting a double outside int32_t's range is
  // undefined. -2.5 becomes -3.
  return static_cast<int32_t>(std::clamp(std::round(standing),
                                         double{std::numeric_limits<int32_t>::min()},
                                         double{std::numeric_limits<int32_t>::max()}));
}

}  // namespace

std::vector<StandingGroup> group_contacts_by_standing(std::span<const ContactChange> changes) {
  // Changes (7, -10), (8, -5), (9, -10) give the group -10 with 7 and 9, then -5 with 8.
  std::map<int32_t, std::vector<uint64_t>> by_standing;
  for (const ContactChange& change : changes) {
    by_standing[change.standing].push_back(change.contact_id);
  }
  std::vector<StandingGroup> groups;
  for (auto& [standing, ids] : by_standing) groups.push_back({standing, std::move(ids)});
  return groups;
}

void collect_tracked_contact_standings(std::span<const json> pages,
                                       const std::set<int64_t>& tracked,
                                       std::map<int64_t, int32_t>& standings) {
  for (const json& page : pages) {
    if (!page.is_array()) continue;
    for (const json& contact : page) {
      int64_t id = json_i64(contact, "contact_id");
      // `standings` is not cleared here, so what it held before stays unless a page names that
      // contact.
      if (id <= 0 || !tracked.contains(id)) continue;
      standings[id] = whole_standing(json_member(contact, "standing"));
    }
  }
}

}  // namespace brelvix::domain
