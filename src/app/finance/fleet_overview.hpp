// The fleet overview, the dashboard's home page: net worth, what was earned today, the pilots
// with account, role and worth, a net-worth sparkline, a warning when pilots lack permissions,
// and the get-started checklist while setup is unfinished. Reads only what this machine keeps.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_fleet_overview(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
