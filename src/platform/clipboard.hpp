// The system clipboard: a text put there for the player to paste into the game. The copy runs
// in the dashboard's process (the page's own clipboard is refused while the game has the focus).
#pragma once

#include <chrono>
#include <string_view>

namespace brelvix::platform {

// A clipboard tool that hangs gives up after this long, so no caller waits for good.
inline constexpr std::chrono::milliseconds CLIPBOARD_WAIT{5000};

// True when the text is on the clipboard. No display or no clipboard tool is false at once.
bool copy_to_clipboard(std::string_view text);

}  // namespace brelvix::platform
