// The planner in the middle of the PI screen, from the last scan result: the best move, the
// system finder with its plan buttons, the planet guide, PI in the plan systems with the
// office taxes, plan and results, the layouts, the pilots and every chain.
#pragma once

#include <string>

#include "domain/pi/pi_scan_result.hpp"
#include "domain/pi/pi_settings.hpp"

namespace brelvix::app {

std::string render_pi_planner(const domain::PiScanResult& result, const domain::PiSettings& settings);

// The system finder section alone.
std::string render_pi_system_finder(const domain::PiScanResult& result, const domain::PiSettings& settings);

}  // namespace brelvix::app
