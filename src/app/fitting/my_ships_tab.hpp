// The My ships tab: every assembled ship of every pilot, grouped by pilot and evaluated as
// fitted with its own pilot's skills, with buttons to open it in the Fit tab or the lab.
#pragma once

#include <string>

namespace brelvix::app {

std::string render_my_ships_tab();

}  // namespace brelvix::app
