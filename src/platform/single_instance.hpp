// One copy of the desktop program per user session: an exclusive lock on `brelvix.lock`,
// held until the process ends, so a second start can tell that a first one runs.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace brelvix::platform {

enum class InstanceClaim { First, AlreadyRunning };

// Takes the lock in XDG_RUNTIME_DIR, or in `fallback_dir` when that is not set. The lock
// stays taken for the life of the process; a later call in the same process answers First
// again. The error is the system's message.
std::expected<InstanceClaim, std::string> claim_single_instance(const std::filesystem::path& fallback_dir);

// Where the lock lives for that fallback.
std::filesystem::path single_instance_lock_path(const std::filesystem::path& fallback_dir);

}  // namespace brelvix::platform
