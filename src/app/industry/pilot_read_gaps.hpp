// The sentences of the pilot reads a scan couldn't make, as the Industry tabs and the PI page
// show them near their top: why a figure or an empty list may be missing what a pilot holds.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/industry/industry_scan_result.hpp"
#include "domain/pilot_read_gap.hpp"

namespace brelvix::app {

// A failed read carries ESI's sentence; a skipped one names the permission as EVE access names
// its group, and where to grant it.
std::string pilot_read_gap_sentence(const domain::PilotReadGap& gap);

// A panel for the top of a page: the gaps' sentences, then the scan's other `notes`, a line
// each, a line repeated right after itself shown once; empty when there are neither.
std::string render_read_gaps_panel(std::span<const domain::PilotReadGap> gaps, std::span<const std::string> notes);

// Every gap of the scan's pilots, in pilot order.
std::vector<domain::PilotReadGap> industry_read_gaps(const domain::IndustryScanResult& result);

// True when that read (`domain::ASSETS_READ`, …) of some pilot of the scan wasn't made.
bool industry_read_left_out(const domain::IndustryScanResult& result, std::string_view read);

}  // namespace brelvix::app
