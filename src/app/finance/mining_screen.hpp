// Mining: what the pilots' mining was worth today, over 7 and 30 days, ISK per hour of timed
// sessions, ISK mined by day, per pilot and per ore, and "Sync now". Reads the mining ledger
// and ticks that the mining sync keeps; ore is valued at the hub's buy prices.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_mining_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
