/*
 * Holds an exclusive flock on a file for as long as the object owning its descriptor lives. A move
 * hands the descriptor over and leaves -1 behind, so just one object closes it, and closing lets
 * the lock go. The lock file itself stays on disk.
 */
#include "platform/file_lock.hpp"

#include "base/clock.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brelvix::platform {

std::expected<FileLock, FileLockError> FileLock::try_lock(const std::filesystem::path& path) {
  // flock, not fcntl: fcntl locks belong to the process and would not keep two threads apart.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(FileLockError{false, std::strerror(errno)});
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept aside because close may change errno.
    int error = errno;
    ::close(fd);
    // The flag is true only when someone else holds the lock, which sets that case apart from real
    // failures.
    return std::unexpected(FileLockError{error == EWOULDBLOCK, std::strerror(error)});
  }
  return FileLock(fd);
}

std::expected<FileLock, FileLockError> FileLock::lock_within(const std::filesystem::path& path,
                                                             std::chrono::milliseconds wait,
                                                             std::chrono::milliseconds poll) {
  auto deadline = base::clock().monotonic_now() + wait;
  while (true) {
    auto lock = try_lock(path);
    // The deadline is looked at after the attempt, so a wait of zero still tries once. Every error
    // is retried, and the last one is returned.
    if (lock || base::clock().monotonic_now() >= deadline) return lock;
    base::clock().sleep_for(poll);
  }
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace brelvix::platform
