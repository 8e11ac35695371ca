// The industry scan's body: what the pilots should build at home and what each item earns a
// day. It reads the settings, the universe database, every pilot from ESI, the adjusted prices
// and cost indices, both hubs' prices from Fuzzwork and 30 days of sales at the market hub,
// costs every buildable product and returns the profitable ones best first with everything the
// industry pages show besides. Runs on the industry scan thread only; keeps nothing.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view HUB_PRICES_FAILED = "Couldn't read hub prices from Fuzzwork. Try Rescan in a minute.";
inline constexpr std::string_view INDUSTRY_SCAN_STOPPED = "The industry scan stopped unexpectedly.";
inline constexpr std::string_view NO_COST_INDEX_NOTE =
    "No manufacturing cost index for the home system; job fees leave it out.";

// The error is the text to show as the scan's error. A read that found ESI down fails the scan
// with its sentence, so that the last good result stays. Sets the scan status as it goes.
std::expected<domain::IndustryScanResult, std::string> run_industry_scan();

}  // namespace brelvix::app
