// The body of one pilot's page, /character/{id} and /character/{id}/{tab}: the overview with its
// key figures, alerts, queue, attributes and the panel of the pilot's role, or one of the tabs
// (skills, saved fits, alerts, assets, loyalty, contracts). The shell around it draws the title
// and the tab bar. Never fails: every failure is drawn into the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// `refresh` drops the pilot's cached snapshot first.
std::string render_character_page(int64_t character_id, std::string_view tab, bool refresh);

// The pilot-tab row: every tab of the road, with `refresh=1` for a refresh.
std::string render_character_tab(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
