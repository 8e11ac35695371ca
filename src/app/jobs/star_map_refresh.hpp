// The dashboard's side of the star-map update: runs the static-data update, turns its outcome
// into the status line, and starts the first scans when a map has just arrived. Blocking (a
// download may take minutes): it runs on the worker pool or on a thread of its own.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/jobs/job_work.hpp"

namespace brelvix::app {

// The static-data import as the refresh sees it; tests hand in fakes.
struct StarMapSource {
  // The build of the usable map installed now, or none.
  std::function<std::optional<int64_t>()> installed_build;
  // Checks and, when needed, downloads the map: the player's sentence when it can't start,
  // else the build in place afterwards (none when there is no map).
  std::function<std::expected<std::optional<int64_t>, std::string>(bool force)> update;
};

StarMapSource default_star_map_source();

void refresh_star_map(bool force, std::string_view failure_note, const StarMapSource& source,
                      const ScanStarters& scans);

// Thread bodies for the EVE access page: a forced recheck, and the first download after the
// sign-in application was saved.
void recheck_star_map_thread(const StarMapSource& source, const ScanStarters& scans);
void sde_missing_notice(const StarMapSource& source, const ScanStarters& scans);

}  // namespace brelvix::app
