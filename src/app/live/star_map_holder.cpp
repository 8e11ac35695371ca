/*
 * Keeps one star map in memory and decides at each request whether to look at the file again.
 * `get` copies the shared pointer, `check_due` lets one caller per interval go on, and that caller
 * compares the file's stamp with that of the map in use and may call `build`. `map_lock_` guards
 * the pointer, `check_lock_` the check time and the stamp.
 */
#include "app/live/star_map_holder.hpp"

#include <chrono>
#include <system_error>

#include "app/live/star_map_build.hpp"
#include "base/clock.hpp"
#include "base/format.hpp"
#include "core/log.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {
namespace {

constexpr double CHECK_INTERVAL_WITH_MAP = 60;
constexpr double CHECK_INTERVAL_WITHOUT_MAP = 10;
// A file younger than this may still be being written or swapped in.
constexpr double FILE_REST = 30;

std::optional<double> modified_at(const std::filesystem::path& path) {
  // The overload with an error code reports a missing file here instead of throwing.
  std::error_code error;
  auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  // The file clock may count from another epoch, so the time is converted before it is read as
  // Unix seconds.
  auto system_time = std::chrono::file_clock::to_sys(written);
  return base::unix_seconds(std::chrono::time_point_cast<std::chrono::system_clock::duration>(system_time));
}

}  // namespace

UniverseDbStamp universe_db_stamp(const std::filesystem::path& universe_db) {
  return {core::read_sde_build(universe_db), modified_at(universe_db)};
}

UniverseDbStamp universe_db_stamp() { return universe_db_stamp(core::universe_db_path()); }

StarMapHolder::StarMapHolder(std::function<std::filesystem::path()> path) : path_(std::move(path)) {}

std::shared_ptr<const domain::StarMap> StarMapHolder::get() {
  std::shared_ptr<const domain::StarMap> current;
  {
    std::shared_lock lock(map_lock_);
    // The copy shares ownership, so this caller's map lives on even if a build replaces `map_`
    // right after the lock is released.
    current = map_;
  }
  double now = base::unix_now();
  if (!check_due(now, current != nullptr)) return current;

  UniverseDbStamp stamp = universe_db_stamp(path_());
  bool changed;
  {
    std::lock_guard lock(check_lock_);
    changed = stamp != stamp_;
  }
  // Without a map there is nothing to fall back on, so the file is tried at once, whatever its
  // age.
  if (!current) return build(current);
  // A file that is gone keeps the map in use.
  if (!stamp.modified_at) return current;
  // A file changed 20 seconds ago is left alone. `stamp_` still holds the old stamp, so the next
  // check a minute later sees the change again, at an age of 80 seconds, and builds.
  if (changed && now - *stamp.modified_at >= FILE_REST) return build(current);
  return current;
}

bool StarMapHolder::check_due(double now, bool have_map) {
  std::lock_guard lock(check_lock_);
  double interval = have_map ? CHECK_INTERVAL_WITH_MAP : CHECK_INTERVAL_WITHOUT_MAP;
  // `last_check_` starts at 0, far behind the Unix time, so the first call is always due.
  if (now - last_check_ < interval) return false;
  // Set before the build, so callers in the same interval keep the current map instead of
  // building a second one.
  last_check_ = now;
  return true;
}

std::shared_ptr<const domain::StarMap> StarMapHolder::build(const std::shared_ptr<const domain::StarMap>& current) {
  std::filesystem::path path = path_();
  // Taken before the file is read. If the file is replaced during the build, the older stamp is
  // stored and the next check notices; a stamp taken afterwards would hide the change.
  UniverseDbStamp stamp = universe_db_stamp(path);
  auto built = build_star_map(path);
  // The stamp stays as it was too, so a failed build is tried again at a later check.
  if (!built) return current;
  auto fresh = std::make_shared<const domain::StarMap>(std::move(*built));
  {
    std::unique_lock lock(map_lock_);
    map_ = fresh;
  }
  {
    std::lock_guard lock(check_lock_);
    stamp_ = stamp;
  }
  core::log("brelvix::live")
      ->debug("star map loaded: {} systems, build {}", fresh->systems.size(), stamp.build.value_or(0));
  return fresh;
}

StarMapHolder& process_star_map() {
  static StarMapHolder holder(core::universe_db_path);
  return holder;
}

std::shared_ptr<const domain::StarMap> starmap_get() { return process_star_map().get(); }

}  // namespace brelvix::app
