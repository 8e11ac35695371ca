/*
 * Runs one blocking star-map update and reports its outcome on the status line. Both thread bodies
 * go through refresh_star_map, each with its own force flag and failure note.
 */
#include "app/jobs/star_map_refresh.hpp"

#include <fmt/format.h>

#include "base/status_line.hpp"

namespace brelvix::app {

void refresh_star_map(bool force, std::string_view failure_note, const StarMapSource& source,
                      const ScanStarters& scans) {
  // Read before the update: asked afterwards, a freshly downloaded map would count as already
  // there and the first scans would not start.
  bool had_map = source.installed_build().has_value();
  auto outcome = source.update(force);
  if (!outcome) {
    base::ui_status_set(outcome.error());
    return;
  }
  // The update ran without an error but left no map in place.
  if (!*outcome) {
    base::ui_status_set(std::string(failure_note));
    return;
  }
  base::ui_status_set(fmt::format("SDE ready (build {})", **outcome));
  if (had_map) return;
  // The map has just arrived: the scans that stand on it can run now.
  scans.industry();
  scans.pi();
  scans.lp();
}

void recheck_star_map_thread(const StarMapSource& source, const ScanStarters& scans) {
  refresh_star_map(true, "SDE not loaded. Check the contact on EVE access and try again.", source, scans);
}

void sde_missing_notice(const StarMapSource& source, const ScanStarters& scans) {
  base::ui_status_set_text("Downloading the star map…");
  refresh_star_map(false, "SDE not loaded. Open EVE access and try again.", source, scans);
}

}  // namespace brelvix::app
