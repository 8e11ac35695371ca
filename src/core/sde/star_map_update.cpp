/*
 * Brings the map database up to date under two locks: a mutex for the threads of this process,
 * then a file lock against other programs. With both held it reads the installed build and the
 * last check time, and stops there if that check is recent. Otherwise it asks for the current
 * build, and downloads, reads and saves it when the number differs or the caller forces it. A
 * separate mutex guards the refresh callback that the start-up check runs.
 */
#include "core/sde/star_map_update.hpp"

#include <chrono>
#include <mutex>

#include <fmt/format.h>

#include "base/clock.hpp"
#include "base/format.hpp"
#include "base/status_line.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/sde/sde_archive.hpp"
#include "core/sde/sde_download.hpp"
#include "core/sde/sde_log.hpp"
#include "core/sde/sde_zip.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sde/universe_save.hpp"
#include "platform/file_lock.hpp"

namespace brelvix::core {
namespace {

// Another program's update holds the file lock for its download too; wait that long at most.
constexpr std::chrono::minutes OTHER_PROGRAM_WAIT{30};
constexpr std::chrono::seconds LOCK_POLL{1};

std::mutex update_mutex;
std::mutex refresh_mutex;
StarMapRefresh installed_refresh;

std::expected<platform::FileLock, platform::FileLockError> lock_across_programs(const std::filesystem::path& db_path) {
  // `+=` extends the file name itself, so "universe.db" gives "universe.db.lock" beside the
  // database; `/=` would name a child of it.
  std::filesystem::path lock_path = db_path;
  lock_path += ".lock";
  return platform::FileLock::lock_within(lock_path, OTHER_PROGRAM_WAIT, LOCK_POLL);
}

// A missing or unreadable time becomes 0.0, which lies so far back that the map counts as due for
// a check.
double read_check_time(const std::filesystem::path& path) {
  auto text = read_universe_meta(path, "checked_at");
  if (!text) return 0.0;
  return base::parse_f64(*text).value_or(0.0);
}

// Steps after the freshness check; every error here keeps the installed map.
std::expected<int64_t, std::string> check_and_import(const std::filesystem::path& path, std::string_view contact,
                                                     std::optional<int64_t> installed, bool force, double now) {
  base::ui_status_set("Checking the star map…");
  auto client = sde_client(contact);
  if (!client) return std::unexpected(client.error());
  auto build = fetch_sde_build(*client);
  if (!build) return std::unexpected(build.error());
  // With no installed build the comparison is true, so a missing map is downloaded without force.
  // Any differing number counts as new, a lower one too.
  if (force || installed != *build) {
    base::ui_status_set(fmt::format("Downloading SDE build {}…", *build));
    auto archive_file = download_sde_archive(*client, *build);
    if (!archive_file) return std::unexpected(archive_file.error());
    base::ui_status_set(fmt::format("Reading SDE build {}…", *build));
    // Declared before the block so that the result outlives the archive it is read from; the empty
    // error only fills it until then.
    std::expected<SdeData, std::string> data = std::unexpected(std::string());
    {
      // The archive object ends with this block, before its file is deleted below; some platforms
      // refuse to delete a file that is still open.
      auto archive = SdeArchive::open(archive_file->path());
      if (!archive) return std::unexpected(archive.error());
      data = read_sde_zip(*archive);
    }
    // Done before the result is looked at, so the download goes whether or not the reading worked,
    // and does not take up disk space while the database is saved.
    archive_file->remove_files();
    if (!data) return std::unexpected(data.error());
    base::ui_status_set("Saving the star map…");
    if (auto saved = save_universe_db(path, *build, *data); !saved) return std::unexpected(saved.error());
    sde_log(spdlog::level::info, "SDE map {} loaded: {} systems, {} gate links", *build, data->systems.size(),
            data->gates.size());
  }
  // The time the check began, so a slow download does not push the next check later.
  if (auto stamped = write_universe_meta(path, "checked_at", fmt::format("{}", now)); !stamped) {
    // The map itself is in place by now, so a failed stamp is only logged. The old time stays, and
    // the next run may ask the network again sooner.
    sde_log(spdlog::level::warn, "SDE checked_at: {}", stamped.error());
  }
  return *build;
}

}  // namespace

std::expected<StarMapUpdate, std::string> run_star_map_update(bool force) {
  std::lock_guard process_lock(update_mutex);
  std::string contact = config_read()->contact;
  if (auto missing = contact_missing_message(contact)) return std::unexpected(std::string(*missing));
  std::filesystem::path path = universe_db_path();
  // Held until the function returns, so that check, download and save are one step as seen by
  // other programs.
  auto programs_lock = lock_across_programs(path);
  // Read after the wait for the lock, so that a build saved meanwhile by another program is seen,
  // and before the lock's result is tested, so that a failed lock can still report the installed
  // build.
  std::optional<int64_t> installed = read_sde_build(path);
  if (!programs_lock) {
    std::string failure = fmt::format("another program is updating the star map ({})", programs_lock.error().message);
    sde_log(spdlog::level::warn, "SDE map update failed: {}", failure);
    return StarMapUpdate{installed, failure};
  }
  double checked_at = read_check_time(path);
  double now = base::unix_now();
  // With a check at 1000000, a run at 1086399 is 86399 seconds later and returns here; at 1086400
  // the difference is no longer below 86400 and the run goes on.
  if (!force && installed && now - checked_at < STAR_MAP_FRESH_SECONDS) return StarMapUpdate{installed, {}};
  auto current = check_and_import(path, contact, installed, force, now);
  if (!current) {
    sde_log(spdlog::level::warn, "SDE map update failed: {}", current.error());
    return StarMapUpdate{installed, current.error()};
  }
  return StarMapUpdate{*current, {}};
}

std::expected<std::optional<int64_t>, std::string> update_star_map(bool force) {
  auto update = run_star_map_update(force);
  if (!update) return std::unexpected(update.error());
  return update->build;
}

void install_star_map_refresh(StarMapRefresh refresh) {
  std::lock_guard lock(refresh_mutex);
  installed_refresh = std::move(refresh);
}

void run_star_map_check_task() {
  base::ui_status_set("Checking the star map…");
  StarMapRefresh refresh;
  {
    std::lock_guard lock(refresh_mutex);
    // The callback is copied under the mutex and called after its release, so a refresh that takes
    // minutes does not block `install_star_map_refresh`.
    refresh = installed_refresh;
  }
  if (refresh) {
    refresh(false, STAR_MAP_CHECK_NOTE);
  } else {
    (void)update_star_map(false);
  }
}

}  // namespace brelvix::core
