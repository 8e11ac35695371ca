/*
 * Gathers a type's dogma attributes into a map by attribute id, then looks up each fixed pair in
 * it, so the order of the attributes in the JSON doesn't matter. Values arrive as doubles and pass
 * through saturating_cast before they are compared or returned. Input without an attribute array
 * gives an empty list.
 */
#include "core/esi/required_skills.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "core/esi/json_helpers.hpp"

namespace brelvix::core {
namespace {

struct SkillAttributePair {
  int64_t skill;
  int64_t level;
};

// The game pairs 1289 with 1287 and 1290 with 1288: the numbers cross over.
constexpr std::array<SkillAttributePair, 6> REQUIRED_SKILL_ATTRIBUTES = {
    {{182, 277}, {183, 278}, {184, 279}, {1285, 1286}, {1289, 1287}, {1290, 1288}}};

// Fraction dropped, NaN gives 0, values beyond the range the nearest end.
template <typename Int>
Int saturating_cast(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // INT64_MAX has no exact double and rounds up to 2^63, which doesn't fit the type; >= catches
  // that value, whose cast would be undefined.
  if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace

std::vector<RequiredSkill> dogma_attributes_of_type(const nlohmann::json& type) {
  std::vector<RequiredSkill> skills;
  if (!type.is_object()) return skills;
  auto attributes = type.find("dogma_attributes");
  if (attributes == type.end() || !attributes->is_array()) return skills;
  std::map<int64_t, double> values;
  for (const nlohmann::json& attribute : *attributes) {
    values.insert_or_assign(json_i64(attribute, "attribute_id"), json_f64(attribute, "value"));
  }
  for (const SkillAttributePair& pair : REQUIRED_SKILL_ATTRIBUTES) {
    auto skill_value = values.find(pair.skill);
    // A missing skill attribute counts as 0 and is dropped below. With 182 at 3300.0 and 277 at
    // 2.9 the result is {3300, 2}.
    int64_t skill = skill_value == values.end() ? 0 : saturating_cast<int64_t>(skill_value->second);
    auto level_value = values.find(pair.level);
    if (level_value == values.end() || skill < 1) continue;
    int32_t level = saturating_cast<int32_t>(level_value->second);
    if (level >= 1) skills.emplace_back(skill, level);
  }
  return skills;
}

}  // namespace brelvix::core
