// The Alts screen: for every pilot, which supporting job it could do for the main today, or the
// nearest hull and the skills it still lacks, summed up in one sentence. Reads the pilots'
// snapshots, the candidate hulls' requirements (resolved once per universe file) and the trade
// skill levels. Never fails.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_alts_page();

std::string render_alts_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
