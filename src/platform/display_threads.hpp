// Several threads of the desktop program talk to the display (the window, the previews, the
// hotkeys), each on a connection of its own; the display library must be told so before any
// of them opens one.
#pragma once

namespace brelvix::platform {

// First thing in main, before any other thread starts.
void init_display_threads();

}  // namespace brelvix::platform
