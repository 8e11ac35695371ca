/*
 * Turns ESI's JSON into plain maps, checking the shape at each level so that an unexpected answer
 * gives an empty or shorter map. The skill names' ids and the pilot's levels come from separate
 * answers, and `trade_skill_levels` joins them by type id. Standings are read on their own.
 */
#include "app/readmodel/trade_skill_answers.hpp"

#include <algorithm>
#include <limits>

#include "core/esi/json_helpers.hpp"
#include "domain/applied_skill_level.hpp"

namespace brelvix::app {
namespace {

bool is_trade_skill(std::string_view name) {
  return std::ranges::find(domain::TRADE_SKILLS, name) != domain::TRADE_SKILLS.end();
}

int32_t level_value(const nlohmann::json& skill) {
  int64_t level = core::json_i64(skill, domain::applied_skill_level_member(skill));
  // Clamped before narrowing, since a plain cast would wrap: 4294967301 would turn into level 5,
  // where it now becomes 2147483647.
  return static_cast<int32_t>(
      std::clamp<int64_t>(level, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

TradeSkillIds trade_skill_ids(const nlohmann::json& ids_answer) {
  TradeSkillIds ids;
  if (!ids_answer.is_object()) return ids;
  auto types = ids_answer.find("inventory_types");
  if (types == ids_answer.end() || !types->is_array()) return ids;
  for (const nlohmann::json& element : *types) {
    if (!element.is_object()) continue;
    auto name = element.find("name");
    if (name == element.end() || !name->is_string()) continue;
    // The string check above is what lets `get_ref` borrow the text without throwing.
    const std::string& text = name->get_ref<const std::string&>();
    // When a name appears twice, the later id replaces the earlier one.
    if (is_trade_skill(text)) ids.insert_or_assign(text, core::json_i64(element, "id"));
  }
  return ids;
}

std::unordered_map<int64_t, int32_t> applied_skill_levels(const nlohmann::json& skills_answer) {
  std::unordered_map<int64_t, int32_t> levels;
  if (!skills_answer.is_object()) return levels;
  auto skills = skills_answer.find("skills");
  if (skills == skills_answer.end() || !skills->is_array()) return levels;
  for (const nlohmann::json& skill : *skills) {
    if (skill.is_object()) levels.insert_or_assign(core::json_i64(skill, "skill_id"), level_value(skill));
  }
  return levels;
}

domain::SkillLevels trade_skill_levels(const TradeSkillIds& ids, const std::unordered_map<int64_t, int32_t>& levels) {
  domain::SkillLevels trade_levels;
  for (const auto& [name, type_id] : ids) {
    auto it = levels.find(type_id);
    // With a name resolved to id 10, levels {10: 4} give 4 and levels without 10 give 0. A name
    // that was never resolved stays absent, so callers can't take every trade skill to be in the
    // map.
    trade_levels.emplace(name, it == levels.end() ? 0 : it->second);
  }
  return trade_levels;
}

domain::Standings standings_by_source(const nlohmann::json& standings_answer) {
  domain::Standings standings;
  if (!standings_answer.is_array()) return standings;
  for (const nlohmann::json& element : standings_answer) {
    if (!element.is_object()) continue;
    // Assigning rather than emplacing is what makes the last entry for a source count.
    standings.insert_or_assign(core::json_i64(element, "from_id"), core::json_f64(element, "standing"));
  }
  return standings;
}

}  // namespace brelvix::app
