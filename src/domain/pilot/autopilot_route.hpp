// Setting a pilot's autopilot destination or adding a waypoint: the query ESI takes and which
// pilot's client the buttons drive when the player didn't pick one. Pure.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "base/form_encoding.hpp"

namespace brelvix::domain {

inline constexpr std::string_view DESTINATION_MODE = "destination";
inline constexpr std::string_view WAYPOINT_MODE = "waypoint";

// The destination clears the other waypoints, a waypoint goes at the end; only the two exact
// modes are modes ("unknown mode {}" otherwise).
std::expected<base::QueryPairs, std::string> autopilot_waypoint_query(int64_t location_id, std::string_view mode);

// One pilot in the character store's order.
struct RoutePilotChoice {
  std::string name;
  bool online = false;
  bool main = false;
};

// Among the online pilots (all of them when none is online) the first main one, else the
// first; empty for no pilots.
std::string default_route_pilot(std::span<const RoutePilotChoice> pilots);

}  // namespace brelvix::domain
