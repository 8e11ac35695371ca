// Which of the eighteen battleship-class hulls flown in level-4 missions a pilot can fly, and
// for each one out of reach the first skills it lacks: the rows of the character page's
// "Mission hulls" panel, and the two counts the level-4 finder shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/pilot/hull_requirements.hpp"
#include "app/pilot/pilot_snapshot.hpp"

namespace brelvix::app {

inline constexpr std::array<std::string_view, 18> MISSION_HULLS = {
    "Raven",   "Raven Navy Issue", "Scorpion Navy Issue", "Rattlesnake", "Dominix", "Megathron Navy Issue",
    "Apocalypse Navy Issue", "Armageddon Navy Issue", "Typhoon Fleet Issue", "Nightmare", "Machariel",
    "Vindicator", "Barghest", "Golem", "Kronos", "Paladin", "Vargur", "Tengu"};

struct SkillRequirementRows {
  uint32_t can_fly = 0;
  uint32_t hulls = MISSION_HULLS.size();
  std::string rows;  // one table row a hull, without the table
};

// Reads only the snapshot's `skill_levels`.
SkillRequirementRows render_skill_requirements(const PilotSnapshot& snapshot);

struct HullCount {
  uint32_t can_fly = 0;
  uint32_t hulls = MISSION_HULLS.size();
};
HullCount mission_hull_count(const PilotSnapshot& snapshot);

// A mission hull counts as flyable when its record names skills and the pilot has them all.
bool can_fly_mission_hull(const ResolvedHull& hull, const SkillLevelMap& skill_levels);

}  // namespace brelvix::app
