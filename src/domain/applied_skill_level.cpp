/*
 * Chooses by the JSON type of the active level, not its value, so an active 0 still wins over a
 * trained 5.
 */
#include "domain/applied_skill_level.hpp"

#include <nlohmann/json.hpp>

#include "domain/json_fields.hpp"

namespace brelvix::domain {

std::string_view applied_skill_level_member(const nlohmann::json& skill) {
  const nlohmann::json* active = json_member(skill, "active_skill_level");
  return active && active->is_number_integer() ? "active_skill_level" : "trained_skill_level";
}

}  // namespace brelvix::domain
