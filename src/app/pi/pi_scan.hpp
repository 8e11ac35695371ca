// The PI scan: reads the universe's recipes, every signed-in pilot's PI skills and colonies,
// measures what the running extractors yield, lays out every self-contained chain of tier 2
// and above that each planet type carries at each command center level and extraction rate in
// play, prices those chains at the market hub, then ranks the systems and plans the colonies.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "domain/pi/pi_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view PI_SCAN_STOPPED = "The PI scan stopped unexpectedly.";
// The error of a scan that found ESI down: the page shows ESI's own sentence in its place.
inline constexpr std::string_view PI_SCAN_ESI_DOWN = "The PI scan couldn't reach ESI.";

// The result, or the player's sentence of what stopped it; reports its steps through
// `report_pi_scan_progress`. A scan that finds ESI down fails with PI_SCAN_ESI_DOWN: its reads
// left pilots untrained, colonies unread and sales unmeasured.
std::expected<domain::PiScanResult, std::string> run_pi_scan();

}  // namespace brelvix::app
