// Finances: the pilots' combined net worth, what they earned today, over 7 and 30 days and in
// all time by kind, net worth over time, each pilot's wallet and assets, and "Sync now". Reads
// the wallet archive and the daily snapshots that the finance sync writes.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_finances_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
