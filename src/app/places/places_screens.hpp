// The Places (`routes`) and Item search (`search`) screens as the dashboard registers them.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_places_screen(const ScreenRequest& request, const PilotSource& pilots);
std::string render_item_search_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
