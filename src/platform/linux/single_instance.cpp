#include "platform/single_instance.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brelvix::platform {
namespace {

std::mutex claim_mutex;
// The descriptor is never closed: closing it would release the lock.
int held_lock_fd = -1;

}  // namespace

std::filesystem::path single_instance_lock_path(const std::filesystem::path& fallback_dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path dir = runtime && *runtime ? std::filesystem::path(runtime) : fallback_dir;
  return dir / "brelvix.lock";
}

std::expected<InstanceClaim, std::string> claim_single_instance(const std::filesystem::path& fallback_dir) {
  std::lock_guard lock(claim_mutex);
  if (held_lock_fd >= 0) return InstanceClaim::First;
  auto path = single_instance_lock_path(fallback_dir);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
  // flock, not fcntl: an fcntl lock vanishes when any descriptor of the file in this
  // process is closed.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    if (error == EINTR) continue;
    ::close(fd);
    if (error == EWOULDBLOCK) return InstanceClaim::AlreadyRunning;
    return std::unexpected(std::string(std::strerror(error)));
  }
  held_lock_fd = fd;
  return InstanceClaim::First;
}

}  // namespace brelvix::platform
