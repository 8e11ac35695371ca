// The industry screen: the frame around its eight tabs (the tab bar, Rescan, the scan's
// status line and the action note) and the tab chosen from the address. Everything about
// costs comes from the last finished industry scan; the page never starts one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// Never fails: database and static-data problems show inside the tab bodies.
std::string render_industry_page(std::string_view tab, std::optional<int64_t> type_id, std::string_view note);

// The screen `industry`; it places its own note.
std::string render_industry_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
