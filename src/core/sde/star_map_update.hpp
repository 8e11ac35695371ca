// Keeps universe.db at the current build of the game's static data export: asks the network
// at most once a day unless forced, downloads and reads a new build, saves and swaps it, and
// keeps the old map on any failure. Runs on a blocking thread; may take minutes.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

inline constexpr double STAR_MAP_FRESH_SECONDS = 86400.0;
inline constexpr std::string_view STAR_MAP_CHECK_NOTE = "SDE not loaded. Open EVE access and download the star map.";

// The build now installed (none when there is no usable map), or the contact message when no
// contact is configured, the only failure returned. Every other failure is logged and answers
// with the build installed before the call. One update at a time, across threads and across
// the programs (a lock on "universe.db.lock").
std::expected<std::optional<int64_t>, std::string> update_star_map(bool force);

// The server's star-map refresh (force flag, failure note): it runs `update_star_map` and
// turns its result into the status line and the first scans. The server installs it.
using StarMapRefresh = std::function<void(bool force, std::string_view failure_note)>;
void install_star_map_refresh(StarMapRefresh refresh);

// The server start's check: "Checking the star map…", then the installed refresh unforced
// with STAR_MAP_CHECK_NOTE (without one installed, `update_star_map(false)` alone).
void run_star_map_check_task();

}  // namespace brelvix::core
