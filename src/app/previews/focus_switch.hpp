// Bringing one game client to the front, for clicks and menu items on a preview, the
// previews page, the donation and the market's open-in-game action. Each switch that had to
// do something is logged with how long it took and which way worked.
#pragma once

#include <string_view>

#include "domain/previews/client_discovery.hpp"
#include "platform/focus.hpp"

namespace brelvix::app {

// True when the window is in front at the end.
bool focus_client_window(platform::DesktopFocus& focus, domain::WindowHandle window);
bool focus_client_window(domain::WindowHandle window);

// True when a running client of that pilot (name trimmed, ASCII case ignored) is now in front.
bool focus_pilot_client(std::string_view name);

// After a window was opened in the pilot's game: switches to that client when the player's
// `focus_on_open` asks for it.
void focus_client_after_open(std::string_view name);

}  // namespace brelvix::app
