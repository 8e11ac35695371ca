// What the trading pilot pays and may do at a trade hub: broker fee and sales tax in percent,
// the relist discount and the number of order slots, from the seven trade skills and the
// standings toward the hub station's owner corporation and faction. Pure arithmetic; reading
// the skills and standings belongs to the callers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "domain/hubs.hpp"

namespace brelvix::domain {

struct TraderFees {
  double broker_pct = 0;
  double sales_tax_pct = 0;
  double relist_discount_pct = 0;
  int32_t order_slots = 0;
};

// Matched byte for byte against the names ESI gives the skill types.
inline constexpr std::array<std::string_view, 7> TRADE_SKILLS = {
    "Trade", "Retail", "Wholesale", "Tycoon", "Accounting", "Broker Relations", "Advanced Broker Relations"};

// Skill name to the pilot's level; an absent skill is level 0.
using SkillLevels = std::map<std::string, int32_t, std::less<>>;
// Standing by the id it comes from; an absent id is standing 0.
using Standings = std::map<int64_t, double>;

// Only the hub's corporation and faction are read. Levels enter unclamped; standings are
// clamped to -10..10.
TraderFees trader_fees_from_skills(const SkillLevels& levels, const Standings& standings, const TradeHub& hub);

// A pilot without skills or standings: 3 % broker fee, 7.5 % tax, 50 % relist discount, 5 slots.
TraderFees untrained_trader_fees();

}  // namespace brelvix::domain
