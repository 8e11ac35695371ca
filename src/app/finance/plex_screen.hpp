// PLEX invest: whether this is a good moment to buy or sell PLEX, from the archived daily
// prices and the pilots' own PLEX trades (the call, its notes, the levels and the price chart
// with the backtest's trades and the lots still held), and the vault counts the player types
// in for each account.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_plex_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
