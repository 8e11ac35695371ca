// Starting the industry scan and recording its outcome: every start request (the job, the
// Rescan and settings actions, a new pilot, a new star map) is the same call, which starts at
// most one scan thread; a request while a scan runs is dropped. Also where other features
// learn the industry home's solar system.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"

namespace brelvix::app {

inline constexpr std::string_view INDUSTRY_SCAN_STARTING = "Reading your pilots…";
inline constexpr std::string_view INDUSTRY_SCAN_NOT_STARTED = "Couldn't start the industry scan.";

// Returns at once; any thread.
void start_industry_scan();

// The scan thread's body: `run_industry_scan_thread` over the real scan.
void industry_scan_thread_main();

using IndustryScanEngine = std::function<std::expected<domain::IndustryScanResult, std::string>()>;

// Runs the engine, catching anything it throws, and records the outcome in the scan state:
// a new `last` and "Finished in {seconds}s.", or the error with an empty status.
void run_industry_scan_thread(const IndustryScanEngine& engine);

// The configured home's system when it is a known station; else the last scan's home system;
// else the station system of the newest archived manufacturing job. Never fails.
std::optional<int64_t> industry_home_system();

}  // namespace brelvix::app
