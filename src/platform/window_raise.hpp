// Bringing a top-level window of the user's desktop to the front by its exact title: a
// second start of the desktop program shows the first one's window this way.
#pragma once

#include <string_view>

namespace brelvix::platform {

// Restores the window (also from minimised) and asks the window manager to activate it.
// False when there is no display or no window with that title.
bool raise_window_titled(std::string_view title);

}  // namespace brelvix::platform
