#include "platform/secure_random.hpp"

#include <cerrno>
#include <cstring>

#include <sys/random.h>

namespace brelvix::platform {

std::expected<void, std::string> fill_secure_random(std::span<std::byte> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    ssize_t got = ::getrandom(buffer.data() + filled, buffer.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(std::string(std::strerror(errno)));
    }
    filled += static_cast<size_t>(got);
  }
  return {};
}

}  // namespace brelvix::platform
