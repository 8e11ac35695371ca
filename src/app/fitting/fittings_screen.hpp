// The Fittings page ("/fittings"): five tabs, Lab, Fit, My ships, Popular fits and Mining. This
// draws the tab bar, the Fit tab's paste form around its Stats panel, and the Popular fits tab's
// hull picker around the two listings of a hull's recent losses.
#pragma once

#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_fittings_screen(std::string_view tab, std::string_view ship, const QueryMap& query);

// The form the dashboard registers.
std::string render_fittings_feature_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
