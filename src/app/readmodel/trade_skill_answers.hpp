// Readers of the three ESI answers that the trader fees rest on: the pilot's skills, its
// standings and the type ids of the trade skills' names. Forgiving: a member of the wrong
// kind counts as 0, an element of the wrong shape is passed over.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "domain/market/trader_fees.hpp"

namespace brelvix::app {

// Trade skill name to type id, from the `inventory_types` of a `/universe/ids` answer; only
// the seven trade skill names, matched byte for byte.
using TradeSkillIds = std::map<std::string, int64_t, std::less<>>;
TradeSkillIds trade_skill_ids(const nlohmann::json& ids_answer);

// Skill type id to the level the game applies, from a `/characters/{}/skills` answer; a later
// duplicate replaces an earlier one, a missing or fractional level is 0.
std::unordered_map<int64_t, int32_t> applied_skill_levels(const nlohmann::json& skills_answer);

// The level of each resolved trade skill (0 when not trained).
domain::SkillLevels trade_skill_levels(const TradeSkillIds& ids, const std::unordered_map<int64_t, int32_t>& levels);

// Standing by `from_id`, from a `/characters/{}/standings` answer; a later duplicate replaces
// an earlier one.
domain::Standings standings_by_source(const nlohmann::json& standings_answer);

}  // namespace brelvix::app
