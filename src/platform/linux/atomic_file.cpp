#include "platform/atomic_file.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/secure_random.hpp"

namespace brelvix::platform {
namespace {

std::string system_error() { return std::strerror(errno); }

std::string random_suffix() {
  std::byte bytes[8];
  std::string out = ".";
  if (!fill_secure_random(bytes)) return out + std::to_string(::getpid());
  static constexpr char hex[] = "0123456789abcdef";
  for (std::byte b : bytes) {
    out += hex[static_cast<unsigned>(b) >> 4];
    out += hex[static_cast<unsigned>(b) & 15];
  }
  return out;
}

}  // namespace

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view bytes,
                                              unsigned mode) {
  std::filesystem::path temp = path;
  temp += random_suffix() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::unexpected(system_error());
  auto fail = [&](std::string message) -> std::expected<void, std::string> {
    ::close(fd);
    ::unlink(temp.c_str());
    return std::unexpected(std::move(message));
  };
  // The umask may have narrowed the mode; the file's permissions are part of its safety.
  if (::fchmod(fd, mode) != 0) return fail(system_error());
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(system_error());
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(system_error());
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return std::unexpected(system_error());
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string message = system_error();
    ::unlink(temp.c_str());
    return std::unexpected(message);
  }
  return {};
}

}  // namespace brelvix::platform
