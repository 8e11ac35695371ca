// An exclusive lock on a named lock file, shared between processes, taken without waiting.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace brelvix::platform {

class FileLock {
 public:
  // Creates the file when missing. Fails at once, with the system's message, when another
  // holder has it.
  static std::expected<FileLock, std::string> try_lock(const std::filesystem::path& path);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace brelvix::platform
