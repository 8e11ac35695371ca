// An exclusive lock on a named lock file, shared between processes, taken without waiting.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace brelvix::platform {

struct FileLockError {
  bool held_elsewhere = false;  // another holder has the lock (possibly this process)
  std::string message;          // the system's message
};

class FileLock {
 public:
  // Creates the file when missing. Fails at once when another holder has it.
  static std::expected<FileLock, FileLockError> try_lock(const std::filesystem::path& path);

  // Tries every `poll` until `wait` has passed on the clock seam; the last failure when it
  // never got the lock.
  static std::expected<FileLock, FileLockError> lock_within(const std::filesystem::path& path,
                                                            std::chrono::milliseconds wait,
                                                            std::chrono::milliseconds poll);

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
