// The LP scan: every pilot's LP balances, the stores of their corporations, the item facts,
// the hub's prices and how fast the best products sell there, every offer valued after fees,
// hand-in items and courier trips. One run on the calling thread; progress goes to the LP
// scan state's status.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view LP_LOYALTY_SCOPE = "esi-characters.read_loyalty.v1";
inline constexpr std::string_view LP_NO_BALANCES =
    "None of your pilots hold loyalty points (or none granted the loyalty scope on EVE access).";
// The error of a scan that found ESI down: the page shows ESI's own sentence in its place.
inline constexpr std::string_view LP_SCAN_ESI_DOWN = "The LP scan couldn't reach ESI.";
// Stores farther from the industry home than this many high-security jumps have no distance.
inline constexpr int32_t LP_HOME_REACH = 80;

// The error is the text to show: no balance at all, or no sell price at the hub. A scan that
// finds ESI down fails with LP_SCAN_ESI_DOWN: its balances, stores and sales weren't all read.
std::expected<domain::LpScanResult, std::string> run_lp_scan();

}  // namespace brelvix::app
