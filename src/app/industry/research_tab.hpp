// The Research tab: the pilots' blueprint originals whose products sell at a profit, with
// the next research step and its time for the best researcher, the researchers and their
// slots, and where to research: the structures used before and the nearest high-sec NPC labs.
#pragma once

#include <string>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

// Reads the labs from the universe database on a connection of its own; without one it lists
// only the structures.
std::string render_research_tab(const domain::IndustryScanResult& result);

}  // namespace brelvix::app
