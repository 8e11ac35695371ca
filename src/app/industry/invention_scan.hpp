// The invention scan: after each good industry scan, which Tech II and Tech III lines the
// pilots can invent and then build at a profit, and which pay enough to train for. It reuses
// the industry scan's pilots, hubs and cost terms through a snapshot, reads every invention
// line of the universe database, the flip scan's cached market history, input and product
// prices from Fuzzwork and the public cost indices, and keeps its outcome in the process-wide
// InventionScanState.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domain/industry/invention_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view NO_INDUSTRY_SCAN_YET =
    "Run the Industry scan first: invention uses its pilots, prices, and cost index.";
inline constexpr std::string_view NO_INVENTION_DATA =
    "The star map has no invention data yet. It reloads by itself after this update (about 100 MB); try again in "
    "a few minutes.";
inline constexpr std::string_view INVENTION_SCAN_STOPPED = "The invention scan stopped unexpectedly.";
inline constexpr std::string_view INVENTION_SCAN_NOT_STARTED = "Couldn't start the invention scan.";

// What the last good industry scan established, with the share as the settings read now;
// none before the first good scan.
std::optional<domain::IndustryScanSnapshot> snapshot_industry_scan();

// The error is the text to show as the invention scan's error; a public read that finds ESI
// down is one, so that the last result stays.
std::expected<domain::InventionScanResult, std::string> run_invention_scan();

// Starts the invention thread unless one runs. Called by the industry scan thread after a
// good scan while it holds the industry scan state's lock.
void start_invention_scan();

// The invention thread's body: runs the scan, catching anything it throws, and records the
// outcome.
void invention_scan_thread_main();

}  // namespace brelvix::app
