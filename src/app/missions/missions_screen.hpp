// The "Mission helper" page: five tabs (Look up, Favourites, Skip, Level 4, Combat sites) over
// one body. Look up searches the EVE University wiki and shows a mission's guide; the radius
// last chosen on the Level 4 tab is remembered in the `level4_jumps` preference.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

inline constexpr size_t MISSION_LOOKUP_LIMIT = 24;

std::string render_missions_screen(const QueryMap& query);

// The feature-screen form that the dashboard registers.
std::string render_missions_feature_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
