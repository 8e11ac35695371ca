// Whether a stored pilot can act in the game with a scope: signed in and granted it.
#pragma once

#include <string_view>

#include "core/pilots/character.hpp"

namespace brelvix::app {

inline constexpr std::string_view FLEET_WRITE_SCOPE = "esi-fleets.write_fleet.v1";
inline constexpr std::string_view WAYPOINT_WRITE_SCOPE = "esi-ui.write_waypoint.v1";

bool pilot_may(const core::Character& pilot, std::string_view scope);

}  // namespace brelvix::app
