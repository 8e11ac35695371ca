// The What to make tab: the scan's items that pass the player's bar (margin, hub sales, a
// blueprint owned or cheap enough), ranked by ISK a day from one job slot, with one "Best
// move" sentence, six cards that each pick the best item by another measure and a table of
// the top items with short reasons.
#pragma once

#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Reads the bar, the slot settings' blueprint limit, the sales share and the hidden kinds.
std::string render_make_tab(const domain::IndustryScanResult& result);

}  // namespace brelvix::app
