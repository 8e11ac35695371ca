/*
 * Compares the file's presence and write time with the last look; on a difference it counts the
 * pilots, and calls the scan starters after releasing the lock if there are more.
 */
#include "app/jobs/new_pilot_hook.hpp"

#include <optional>
#include <system_error>

#include "core/log.hpp"

namespace brelvix::app {

NewPilotHook::NewPilotHook(std::filesystem::path characters_file, std::function<size_t()> count_characters)
    : file_(std::move(characters_file)), count_(std::move(count_characters)) {}

void NewPilotHook::run(const ScanStarters& scans) {
  std::error_code error;
  std::optional<std::filesystem::file_time_type> written;
  if (std::filesystem::is_regular_file(file_, error)) {
    auto time = std::filesystem::last_write_time(file_, error);
    // A file whose write time can't be read is treated as missing.
    if (!error) written = time;
  }
  bool grew = false;
  {
    std::lock_guard lock(mutex_);
    bool unchanged = (look_ == Look::Missing && !written) || (look_ == Look::Present && written && *written == written_);
    if (unchanged) return;
    // Counted under the lock, so two looks can't both see the same increase.
    size_t count = count_();
    // After a count of 2, a count of 3 starts the scans; a count of 1 doesn't, but it is recorded,
    // so a return to 2 counts as growth.
    grew = look_ != Look::Never && count > count_seen_;
    look_ = written ? Look::Present : Look::Missing;
    written_ = written.value_or(std::filesystem::file_time_type{});
    count_seen_ = count;
  }
  if (!grew) return;
  core::log("brelvix::sync")->info("a character was added: starting the scans");
  scans.industry();
  scans.pi();
  scans.lp();
  scans.flip();
  scans.haul();
}

}  // namespace brelvix::app
