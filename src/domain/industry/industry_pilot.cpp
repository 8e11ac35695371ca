#include "domain/industry/industry_pilot.hpp"

namespace brelvix::domain {

int32_t IndustryPilot::skill_level(const SkillIds& skill_ids, std::string_view skill_name) const {
  auto id = skill_ids.find(skill_name);
  if (id == skill_ids.end()) return 0;
  auto level = skills.find(id->second);
  return level == skills.end() ? 0 : level->second;
}

}  // namespace brelvix::domain
