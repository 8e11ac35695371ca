// The picture of one planned chain on its planet, as an inline SVG element: the extractors with
// their heads on the left, the launchpad, one column of factories per tier, the routes as curved
// arrows beneath the boxes and the export back to the launchpad. Laid out on a fixed grid; the
// style sheet's `pi-*` classes give it its look.
#pragma once

#include <string>
#include <string_view>

#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/planet_economics.hpp"

namespace brelvix::app {

std::string render_pi_chain_svg(const domain::ChainRow& row, const domain::PiScanResult& result);

// The scan's name of the type; its id in decimal when it has none.
std::string pi_type_label(const domain::PiScanResult& result, int64_t type_id);

// A name of 23 characters or more as its first 21 and "…"; not escaped.
std::string pi_short_name(std::string_view name);

}  // namespace brelvix::app
