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

// What one update left: the build installed afterwards (none when there is no usable map) and,
// when the check or download failed, why (the installed map then stays as it was).
struct StarMapUpdate {
  std::optional<int64_t> build;
  std::optional<std::string> failure;
};

// One update at a time, across threads and across the programs (a lock on
// "universe.db.lock"). The only error is the contact message when no contact is configured;
// every other failure is logged and reported in `failure`.
std::expected<StarMapUpdate, std::string> run_star_map_update(bool force);

// The build now installed after `run_star_map_update`, failures only logged.
std::expected<std::optional<int64_t>, std::string> update_star_map(bool force);

// The server's star-map refresh (force flag, failure note): it runs `update_star_map` and
// turns its result into the status line and the first scans. The server installs it.
using StarMapRefresh = std::function<void(bool force, std::string_view failure_note)>;
void install_star_map_refresh(StarMapRefresh refresh);

// The server start's check: "Checking the star map…", then the installed refresh unforced
// with STAR_MAP_CHECK_NOTE (without one installed, `update_star_map(false)` alone).
void run_star_map_check_task();

}  // namespace brelvix::core
