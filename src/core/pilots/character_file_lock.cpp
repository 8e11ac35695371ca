#include "core/pilots/character_file_lock.hpp"

#include <cerrno>
#include <cstring>

#include "base/clock.hpp"

namespace brelvix::core {
namespace {

// The lock is taken without waiting; the system's "would block" means someone holds it,
// which may also be another thread of this process (the lock belongs to the open file).
std::string reason_of(const std::string& system_message) {
  return system_message == std::strerror(EWOULDBLOCK) ? "held by another process" : system_message;
}

}  // namespace

std::filesystem::path character_lock_path(const std::filesystem::path& character_file) {
  std::filesystem::path lock = character_file;
  return lock.replace_extension("json.lock");
}

std::expected<CharacterFileLock, std::string> CharacterFileLock::acquire(const std::filesystem::path& character_file,
                                                                         std::chrono::milliseconds wait) {
  std::filesystem::path path = character_lock_path(character_file);
  auto deadline = base::clock().monotonic_now() + wait;
  while (true) {
    auto lock = platform::FileLock::try_lock(path);
    if (lock) return CharacterFileLock(std::move(*lock));
    if (base::clock().monotonic_now() >= deadline) return std::unexpected(reason_of(lock.error()));
    base::clock().sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace brelvix::core
