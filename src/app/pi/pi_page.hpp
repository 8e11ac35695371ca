// The /pi page body: the bar with Rescan, the scan's status and the note, the planner of the
// last result, the settings forms and the script that keeps the sections the player opened.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

std::string render_pi_page(std::string_view note);

}  // namespace brelvix::app
