// What a second start does while a first copy runs: bring the first one's window to the
// front, or, when that window isn't there yet, say so in a message box.
#pragma once

#include <string_view>

namespace brelvix::desktop {

inline constexpr std::string_view ALREADY_RUNNING_MESSAGE =
    "Brelvix is already running, but its window isn't open yet (it may still be starting or closing).\n\n"
    "Wait a moment and open it again.";

// Returns once the window was raised or the message box was closed.
void handle_second_instance();

}  // namespace brelvix::desktop
