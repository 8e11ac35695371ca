/*
 * Finds the skills that a set of types needs and a pilot lacks. The types go on a stack; each one
 * read adds its required skills to the result and to the stack, so prerequisites are followed down
 * to the last. Only then is the result compared with the pilot's levels. The pilot's side comes
 * either from the tables, with each skill at level five, or from an ESI answer.
 */
#include "domain/fitting/required_skills.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "base/numeric.hpp"
#include "domain/applied_skill_level.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// Clamps instead of wrapping: 5000000000 becomes 2147483647.
int32_t saturating_i32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

PilotSkills skills_at_level_five(const DogmaTables& tables) {
  PilotSkills skills;
  for (const auto& [type_id, group] : tables.type_groups) {
    if (group.category_id == SKILL_CATEGORY) skills.emplace(type_id, 5);
  }
  return skills;
}

std::map<int64_t, int32_t> collect_required_skills(const DogmaTables& tables, std::span<const int64_t> type_ids,
                                                   const PilotSkills& skills) {
  std::vector<int64_t> stack(type_ids.begin(), type_ids.end());
  std::unordered_set<int64_t> read;
  std::map<int64_t, int32_t> required;
  while (!stack.empty()) {
    int64_t type = stack.back();
    stack.pop_back();
    // Each type is read once, which also ends the walk if skills were to require each other in a
    // circle.
    if (!read.insert(type).second) continue;
    auto attrs = tables.type_attrs.find(type);
    if (attrs == tables.type_attrs.end()) continue;
    for (const RequiredSkillAttribute& row : REQUIRED_SKILL_ATTRIBUTES) {
      const double* skill_value = attrs->second.find(row.skill);
      const double* level_value = attrs->second.find(row.level);
      if (!skill_value || !level_value) continue;
      int64_t skill = base::saturating_i64(*skill_value);
      // Zero or less names no skill, so the slot counts as unused.
      if (skill < 1) continue;
      int32_t level = saturating_i32(base::saturating_i64(*level_value));
      auto [entry, added] = required.emplace(skill, level);
      if (!added) entry->second = std::max(entry->second, level);
      // Stacked even if the pilot has the skill, so a gap further down is still found.
      stack.push_back(skill);
    }
  }
  std::erase_if(required, [&](const auto& need) {
    auto trained = skills.find(need.first);
    // A skill needed at 2 by one type and at 4 by another stands here at 4: a pilot at 3 keeps the
    // entry, a pilot at 4 loses it. Untrained counts as 0.
    return need.second <= (trained == skills.end() ? 0 : trained->second);
  });
  return required;
}

std::vector<int64_t> fit_type_ids(const Fit& fit) {
  std::vector<int64_t> ids{fit.ship_type_id};
  for (const FitModule& module : fit.modules) ids.push_back(module.type_id);
  for (const FitModule& module : fit.modules) {
    if (module.charge) ids.push_back(*module.charge);
  }
  for (const FitDrone& drone : fit.drones) ids.push_back(drone.type_id);
  return ids;
}

PilotSkills read_pilot_skills_answer(const nlohmann::json& answer) {
  PilotSkills skills;
  const nlohmann::json* list = json_member(answer, "skills");
  if (!list || !list->is_array()) return skills;
  for (const nlohmann::json& element : *list) {
    auto skill = json_integer(element, "skill_id");
    auto level = json_integer(element, applied_skill_level_member(element));
    if (!skill || !level) continue;
    // If a skill is listed twice, the later element wins.
    skills[*skill] = saturating_i32(*level);
  }
  return skills;
}

}  // namespace brelvix::domain
