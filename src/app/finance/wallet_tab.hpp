// A pilot's Wallet tab: the wallet, the worth and the net of the last 30 days, from the local
// finance archive without calling ESI.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// `request.character_id` is a stored pilot (the pilot page road checked it).
std::string render_pilot_wallet_tab(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
