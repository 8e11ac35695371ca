// The industry pages' own preferences, read afresh on every call and never failing: the What
// to make bar, the hidden item kinds, the slot settings, the build plan and the stock targets.
// A missing or unreadable preference reads as its defaults.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "domain/industry/build_plan.hpp"
#include "domain/industry/make_settings.hpp"
#include "domain/industry/slot_settings.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {

inline constexpr std::string_view MAKE_KEY = "industry_make";
inline constexpr std::string_view HIDDEN_KINDS_KEY = "industry_hidden_kinds";
inline constexpr std::string_view SLOTS_KEY = "industry_slots";
inline constexpr std::string_view PLAN_KEY = "industry_plan";
inline constexpr std::string_view TARGETS_KEY = "industry_targets";
inline constexpr std::string_view INDUSTRY_SETTINGS_KEY = "industry";

domain::MakeSettings load_make_settings();
// The item kinds the player unticked; texts that are no kind hide nothing.
domain::TextSet load_hidden_kinds();
domain::SlotSettings load_slot_settings();
std::vector<domain::PlanLine> read_plan_lines();
std::map<int64_t, int64_t> read_stock_targets();

}  // namespace brelvix::app
