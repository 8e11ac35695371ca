// The character file's lock file, `characters.json.lock` beside it: whoever holds it may
// re-read, change and replace the file, so two processes never interleave a refresh or a
// save. Its content is never read; it is made when missing and never deleted.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/file_lock.hpp"

namespace brelvix::core {

std::filesystem::path character_lock_path(const std::filesystem::path& character_file);

class CharacterFileLock {
 public:
  // Tries at once and then every 100 ms until `wait` has passed on the clock. The error is
  // the last reason: "held by another process", or the system's message.
  static std::expected<CharacterFileLock, std::string> acquire(const std::filesystem::path& character_file,
                                                               std::chrono::milliseconds wait);

 private:
  explicit CharacterFileLock(platform::FileLock lock) : lock_(std::move(lock)) {}
  platform::FileLock lock_;
};

}  // namespace brelvix::core
