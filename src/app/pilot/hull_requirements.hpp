// The skills the candidate hulls of the pilot pages require (the mission hulls and the alts'
// hulls), resolved once per universe file and shared by every pilot and page: the hull's type
// id from the universe database, its ESI type record through the static table, and the names
// of the skills it needs. A record that couldn't be read, or a skill that got no name, is tried
// again on the next call; the rest is not looked up again until the universe file changes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/pilot/pilot_snapshot.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "core/esi/required_skills.hpp"

namespace brelvix::app {

enum class HullStatus {
  NotInUniverse,  // the universe database has no market type of that name (or can't be read)
  NotPublished,   // the type record couldn't be read
  Known,
};

struct ResolvedHull {
  std::string name;
  HullStatus status = HullStatus::NotInUniverse;
  int64_t type_id = 0;
  std::vector<core::RequiredSkill> skills;  // in slot order; may be empty for a known hull
  core::NameMap skill_names;
  std::string read_error;  // ESI's outage sentence when it kept the type record from being read
};

// The first hull's `read_error`: none unless ESI being down kept a record from being read.
std::optional<std::string> hulls_read_error(std::span<const ResolvedHull> hulls);

// The hulls in the order asked. `client` reads records not kept yet; without one (a public
// client couldn't be made) those hulls are not published this time.
std::vector<ResolvedHull> resolve_hulls(std::span<const std::string_view> hull_names, const core::EsiClient* client);

struct MissingSkill {
  std::string name;  // the skill id in decimal when it has no name
  int32_t level = 0;  // required
  int32_t levels_to_train = 0;  // above the pilot's level
  friend bool operator==(const MissingSkill&, const MissingSkill&) = default;
};

// The hull's requirements above the pilot's levels, in slot order.
std::vector<MissingSkill> missing_skills(const ResolvedHull& hull, const SkillLevelMap& skill_levels);

}  // namespace brelvix::app
