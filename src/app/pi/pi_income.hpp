// The "Plan and results" section of the PI planner: what the last scan planned for each pilot
// beside what the pilots' real colonies make now by the daily colony record, with the
// colonies' recorded ISK a day and the PI profit of the last 90 days from the wallet. Reads
// the app and universe databases and writes nothing; a database problem leaves its part empty.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "domain/pi/pi_scan_result.hpp"

namespace brelvix::app {

std::string render_pi_income(const domain::PiScanResult& result);

// `<b>{count}</b> {type}` joined with ", ", most first, equal counts by name; "-" for none.
std::string format_command_centers(std::span<const std::string> planet_types);

}  // namespace brelvix::app
