// The Hauling tab of the Flip finder: the last hauling scan's lines (what to buy at another
// hub, courier home and sell), the scan's progress or failure above them, and the courier
// terms the figures used. Only reads: no state changes, no outside request.
#pragma once

#include <cstddef>
#include <string>

namespace brelvix::app {

inline constexpr size_t MAX_HAUL_ROWS_SHOWN = 150;

// Holds the hauling scan's slot for the whole render, so the scan's writes wait for it.
std::string render_haul_tab();

}  // namespace brelvix::app
