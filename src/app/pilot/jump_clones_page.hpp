// The Clones screen: every signed-in pilot's home station, jump clones with their implants and
// the implants of the active clone, from the pilots' snapshots (a pilot shown on any pilot
// screen within 120 seconds costs no ESI read). Never fails.
#pragma once

#include <string>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

std::string render_jump_clones_page();

std::string render_clones_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
