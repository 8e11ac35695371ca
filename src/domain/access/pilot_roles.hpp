// The roles a pilot can hold on top of being main: none, missions (hull readiness on the
// pilot's page) and trader (the pilot whose skills set the market fees). At most one trader.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brelvix::domain {

struct PilotRole {
  std::string_view value;
  std::string_view label;
};

inline constexpr std::array<PilotRole, 3> PILOT_ROLES = {{
    {"", "None"},
    {"missions", "Missions"},
    {"trader", "Trader"},
}};

inline constexpr std::string_view TRADER_ROLE = "trader";

// The label of a role value (exact, case-sensitive), none for a value that is no role.
constexpr std::optional<std::string_view> pilot_role_label(std::string_view value) {
  for (const PilotRole& role : PILOT_ROLES) {
    if (role.value == value) return role.label;
  }
  return std::nullopt;
}

}  // namespace brelvix::domain
