// The character page's overview: four key figures, the pilot's panel (corporation line,
// alerts, the head of the skill queue, attributes) and the panel of the pilot's role, the
// mission hulls for "missions" and the trade skills for "trader".
#pragma once

#include <string>

#include "app/pilot/pilot_snapshot.hpp"

namespace brelvix::app {

inline constexpr size_t QUEUE_ROWS_SHOWN = 8;

struct TradeSkillTarget {
  std::string_view skill;
  int32_t target = 0;
};
inline constexpr TradeSkillTarget TRADE_SKILL_TARGETS[] = {
    {"Trade", 5},      {"Retail", 5},           {"Wholesale", 5},
    {"Tycoon", 4},     {"Accounting", 5},       {"Broker Relations", 5},
    {"Advanced Broker Relations", 4},
};

std::string render_character_overview(const PilotSnapshot& snapshot);

// The "Mission hulls" and "Trade skills" panels.
std::string render_mission_hulls_panel(const PilotSnapshot& snapshot);
// Nothing when no public client can be made.
std::string render_trade_skills_panel(const PilotSnapshot& snapshot);

}  // namespace brelvix::app
