// Starting the LP scan and recording its outcome: every start (the job, Rescan, a new pilot, a
// new star map) is the same call, which starts at most one scan thread; a start while a scan
// runs is dropped.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view LP_SCAN_STARTING = "Reading your LP balances…";
inline constexpr std::string_view LP_SCAN_NOT_STARTED = "Couldn't start the LP scan.";
inline constexpr std::string_view LP_SCAN_STOPPED = "The LP scan stopped unexpectedly.";

// Returns at once; any thread.
void start_lp_scan();

// The scan thread's body over the real scan.
void lp_scan_thread_main();

using LpScanEngine = std::function<std::expected<domain::LpScanResult, std::string>()>;

// Runs the engine, catching anything it throws, and stores its result or error in the state.
void run_lp_scan_thread(const LpScanEngine& engine);

}  // namespace brelvix::app
