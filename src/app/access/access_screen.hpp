// The EVE access page: the open get-started steps, the sign-in application, the star map,
// adding a pilot, the pilots with their status and actions, what the approval covers, what
// Brelvix writes to the game, and the About block. Never fails: problems are shown inside.
#pragma once

#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"
#include "core/build_settings.hpp"

namespace brelvix::app {

// The whole screen body (one panel); `account` pre-fills the add-a-character form.
std::string render_access_page(std::string_view account,
                               std::string_view shared_client_id = core::SHARED_SSO_CLIENT_ID);

// The screen renderer's row for the navigation page `access`: the page for the query's
// `account`. The pilots come from the character store itself, which holds their scopes.
std::string render_access_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
