// Starting the PI scan and recording its outcome: every start request (the job, the Rescan
// and settings actions, a new pilot, a new star map) is the same call, which starts at most
// one scan thread; a request while a scan runs is dropped. After a good scan the thread writes
// the plan's colony templates, unless the scan planned on its own.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "domain/pi/pi_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view PI_SCAN_STARTING = "Reading planets…";
inline constexpr std::string_view PI_SCAN_NOT_STARTED = "Couldn't start the PI scan.";

// Returns at once; any thread.
void start_pi_scan();

// The scan thread's body: `run_pi_scan_thread` over the real scan.
void pi_scan_thread_main();

using PiScanEngine = std::function<std::expected<domain::PiScanResult, std::string>()>;

// Runs the engine, catching anything it throws, and under the state's lock writes the
// templates of a plan of the player's own systems and stores the result, or records the error.
void run_pi_scan_thread(const PiScanEngine& engine);

}  // namespace brelvix::app
