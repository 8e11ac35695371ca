// The Deals tab of the Flip finder: the 40 best cheap sell orders of the last flip scan, with
// buttons to copy the price, the units and the name, and to open the item's market in game.
#pragma once

#include <string>

#include "app/market/flip_scan.hpp"

namespace brelvix::app {

inline constexpr size_t MAX_DEALS_SHOWN = 40;

// Empty without a scan: the page says there is none.
std::string render_deals_tab(const FlipScan* scan);

}  // namespace brelvix::app
