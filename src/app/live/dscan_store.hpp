// The `dscans` table of the app database: d-scans as the player pasted them, the newest five
// of each system for three days.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::app {

inline constexpr int DSCANS_KEPT_PER_SYSTEM = 5;
inline constexpr double DSCAN_KEEP_SECONDS = 259200;

struct SavedDscan {
  double at = 0;
  std::string text;
};

// Stores the paste as received, then prunes every system's scans over three days old and
// this system's beyond its newest five; a failed prune is left for the next save.
std::expected<void, std::string> store_dscan(const std::filesystem::path& app_db, int64_t system_id,
                                             std::string_view text, double now);

// The system's scans, newest first; the error is the database's text, or says that a row
// didn't read.
std::expected<std::vector<SavedDscan>, std::string> load_dscans(const std::filesystem::path& app_db,
                                                                int64_t system_id);

}  // namespace brelvix::app
