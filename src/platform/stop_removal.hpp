// Files that must not outlive this process when it is stopped part way: Ctrl+C, SIGTERM, a
// closed terminal, or a program ending without destructors. A temporary file registers here
// while it exists; a stop removes what is registered and then ends the process as before.
#pragma once

#include <filesystem>

namespace brelvix::platform {

// Handlers for the stop signals (SIGINT, SIGTERM, SIGHUP): they remove the registered files,
// then the signal ends the process as it would have without them. Called once at a program's
// start.
void install_stop_removal();

// Removes the registered files now, for a program about to end without destructors while
// other threads may still be writing them.
void remove_files_registered_for_stop();

// Registers one file for removal on a stop while the object lives. A path too long to hold,
// or one more than the few slots there are, is simply not registered: the file's owner still
// removes it on the normal paths.
class StopRemoval {
 public:
  StopRemoval() = default;
  explicit StopRemoval(const std::filesystem::path& path);
  StopRemoval(StopRemoval&& other) noexcept : slot_(other.slot_) { other.slot_ = NO_SLOT; }
  StopRemoval& operator=(StopRemoval&&) = delete;
  StopRemoval(const StopRemoval&) = delete;
  StopRemoval& operator=(const StopRemoval&) = delete;
  ~StopRemoval();

 private:
  static constexpr int NO_SLOT = -1;
  int slot_ = NO_SLOT;
};

}  // namespace brelvix::platform
