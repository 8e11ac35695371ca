// A pilot's levels in the seven trade skills, by skill name, for the character page's
// trade panel and the alts screen's trader job. The skills' type ids come from the universe
// database, and only names it lacks are asked of ESI's /universe/ids; the ids are kept per
// universe file once all seven are known.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app/pilot/pilot_snapshot.hpp"
#include "app/readmodel/trade_skill_answers.hpp"
#include "core/esi/esi_client.hpp"
#include "domain/market/trader_fees.hpp"

namespace brelvix::app {

inline constexpr std::string_view TRADE_SKILLS_UNREADABLE = "Couldn't look up the trade skills right now.";

// Each resolved trade skill with the pilot's level (0 when untrained). Fails only when no trade
// skill could be resolved at all, which must not read as an untrained pilot.
std::expected<domain::SkillLevels, std::string> trade_skill_levels(const core::EsiClient& client,
                                                                  const SkillLevelMap& skill_levels);

// The trade skills' type ids by name; empty when none could be resolved.
TradeSkillIds resolve_trade_skill_ids(const core::EsiClient& client);

}  // namespace brelvix::app
