#include "core/pilots/character_file_lock.hpp"

namespace brelvix::core {

std::filesystem::path character_lock_path(const std::filesystem::path& character_file) {
  std::filesystem::path lock = character_file;
  return lock.replace_extension("json.lock");
}

std::expected<CharacterFileLock, std::string> CharacterFileLock::acquire(const std::filesystem::path& character_file,
                                                                         std::chrono::milliseconds wait) {
  auto lock = platform::FileLock::lock_within(character_lock_path(character_file), wait, std::chrono::milliseconds(100));
  if (lock) return CharacterFileLock(std::move(*lock));
  // Someone holding it may also be another thread of this process: the lock belongs to the
  // open file.
  return std::unexpected(lock.error().held_elsewhere ? std::string("held by another process") : lock.error().message);
}

}  // namespace brelvix::core
