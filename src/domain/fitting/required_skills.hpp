// The skills a pilot flies a fit with, and which of them a set of types asks for that the pilot
// lacks, prerequisites of prerequisites included.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/dogma_tables.hpp"
#include "domain/fitting/fit.hpp"

namespace brelvix::domain {

// Skill type id to the pilot's level; an absent skill is untrained.
using PilotSkills = std::map<int64_t, int32_t>;

// The attributes through which a type names a required skill and the level it needs of it.
struct RequiredSkillAttribute {
  int64_t skill;
  int64_t level;
};
inline constexpr std::array<RequiredSkillAttribute, 6> REQUIRED_SKILL_ATTRIBUTES = {
    {{182, 277}, {183, 278}, {184, 279}, {1285, 1286}, {1289, 1287}, {1290, 1288}}};

inline constexpr int64_t SKILL_CATEGORY = 16;

// Every skill of the tables at level V.
PilotSkills skills_at_level_five(const DogmaTables& tables);

// Skill to the highest level any of the types needs, ascending by skill, where `skills` falls
// short of it.
std::map<int64_t, int32_t> collect_required_skills(const DogmaTables& tables, std::span<const int64_t> type_ids,
                                                   const PilotSkills& skills);

// The hull, the modules, the loaded charges and the drones, repeats kept; no implants.
std::vector<int64_t> fit_type_ids(const Fit& fit);

// The "skills" array of ESI's skills answer; unusable elements are passed over.
PilotSkills read_pilot_skills_answer(const nlohmann::json& answer);

}  // namespace brelvix::domain
