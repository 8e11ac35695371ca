// Which level of a skill the game applies, for every reader of ESI's /skills answer that feeds
// a figure. Each element gives a trained_skill_level and an active_skill_level: an Alpha clone's
// active level is capped below the trained one, and the game applies the active one.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// The member of a /skills element to read the level from: "active_skill_level" when the element
// holds it as an integer, else "trained_skill_level". Each reader reads the member by its own
// rules.
std::string_view applied_skill_level_member(const nlohmann::json& skill);

}  // namespace brelvix::domain
