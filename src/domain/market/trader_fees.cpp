/*
 * Looks up skill levels and standings, with zero for an absent entry, and puts them through one
 * linear formula per fee; nothing is kept between calls.
 */
#include "domain/market/trader_fees.hpp"

#include <algorithm>
#include <cstdint>

namespace brelvix::domain {
namespace {

int32_t level_of(const SkillLevels& levels, std::string_view skill) {
  auto it = levels.find(skill);
  return it == levels.end() ? 0 : it->second;
}

double clamped_standing(const Standings& standings, int64_t from_id) {
  auto it = standings.find(from_id);
  return it == standings.end() ? 0.0 : std::clamp(it->second, -10.0, 10.0);
}

}  // namespace

TraderFees trader_fees_from_skills(const SkillLevels& levels, const Standings& standings, const TradeHub& hub) {
  const double faction = clamped_standing(standings, hub.faction_id);
  const double corporation = clamped_standing(standings, hub.corporation_id);
  TraderFees fees;
  // Broker Relations 5 with both standings at 5 gives 3.0 - 1.5 - 0.15 - 0.1 = 1.25 %. Negative
  // standings raise the fee; the floor matters because levels come in unclamped.
  fees.broker_pct =
      std::max(0.0, 3.0 - 0.3 * level_of(levels, "Broker Relations") - 0.03 * faction - 0.02 * corporation);
  fees.sales_tax_pct = 7.5 * (1.0 - 0.11 * level_of(levels, "Accounting"));
  fees.relist_discount_pct = 50.0 + 6.0 * level_of(levels, "Advanced Broker Relations");
  // Wide arithmetic: a level is whatever ESI sent, and the sum must not overflow.
  const int64_t slots = 5 + 4 * int64_t{level_of(levels, "Trade")} + 8 * int64_t{level_of(levels, "Retail")} +
                        16 * int64_t{level_of(levels, "Wholesale")} + 32 * int64_t{level_of(levels, "Tycoon")};
  // Clamped before narrowing, so an absurd level saturates; all five slot skills at 5 give 305.
  fees.order_slots = static_cast<int32_t>(std::clamp<int64_t>(slots, INT32_MIN, INT32_MAX));
  return fees;
}

// With no standings, any hub would give the same result.
TraderFees untrained_trader_fees() { return trader_fees_from_skills({}, {}, TRADE_HUBS[0]); }

}  // namespace brelvix::domain
