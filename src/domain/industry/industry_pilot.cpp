/*
 * Answers questions about a pilot from maps and lists already read. A skill takes two lookups,
 * name to id and id to level, and a miss in either gives 0.
 */
#include "domain/industry/industry_pilot.hpp"

#include <algorithm>

namespace brelvix::domain {

int32_t IndustryPilot::skill_level(const SkillIds& skill_ids, std::string_view skill_name) const {
  auto id = skill_ids.find(skill_name);
  if (id == skill_ids.end()) return 0;
  auto level = skills.find(id->second);
  return level == skills.end() ? 0 : level->second;
}

bool IndustryPilot::left_out(std::string_view read) const {
  return std::ranges::any_of(unread, [&](const PilotReadGap& gap) { return gap.leaves_out(read); });
}

}  // namespace brelvix::domain
