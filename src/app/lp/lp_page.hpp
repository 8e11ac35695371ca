// The LP store page (/lp): the tab bar with Rescan and the scan's status, then "What to buy"
// (each balance's purchases within the player's share of a week of hub sales), "All offers"
// (every valued offer, with its inspector) or "Your points" (each balance and the best way to
// spend it). It reads only the last LP scan and never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

// "offers" and "points" exactly; anything else is "buy".
std::string_view lp_tab_word(std::string_view tab);

std::string render_lp_page(std::string_view tab, std::optional<int64_t> offer);

// The `lp` screen: its `tab`, and `offer` read as an integer.
std::string render_lp_screen(const ScreenRequest& request, const PilotSource& pilots);

}  // namespace brelvix::app
