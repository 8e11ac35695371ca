// The Gank Watch page (screen "gankers"): the key figures, the live alert panel the page's
// script refreshes every 10 seconds, the settings form with the pilots whose contacts are
// managed, the ranked gankers with their planned mark, the never-marked list and the script
// that posts the actions. Changes nothing itself; never fails.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_gankers_screen();

// The "gankers" screen over the page.
std::string render_gankers_feature_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
