#include "platform/loopback_listener.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/linux/system_error.hpp"
#include "platform/socket_send.hpp"

namespace brelvix::platform {
namespace {

// Call it directly after the failed call, before anything else can change errno.
SocketError socket_error() { return SocketError{std::strerror(errno), errno}; }

}  // namespace

LoopbackConnection::LoopbackConnection(LoopbackConnection&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LoopbackConnection& LoopbackConnection::operator=(LoopbackConnection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LoopbackConnection::~LoopbackConnection() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LoopbackConnection::read_once(size_t max_bytes, std::chrono::seconds timeout) {
  timeval wait{};
  // A timeout of zero makes recv wait without limit.
  wait.tv_sec = static_cast<time_t>(timeout.count());
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string buffer(max_bytes, '\0');
  ssize_t got = -1;
  do {
    got = ::recv(fd_, buffer.data(), buffer.size(), 0);
  } while (got < 0 && errno == EINTR);
  // End of stream, timeout and error all come back as an empty string, so the caller can't tell
  // them apart.
  buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return buffer;
}

bool LoopbackConnection::write_all(std::string_view bytes) { return send_all(fd_, bytes); }

std::expected<LoopbackListener, SocketError> LoopbackListener::bind(uint16_t port, int backlog) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::unexpected(socket_error());
  // Owns the descriptor from here on, so the error returns below close it, after the error has
  // been built from errno.
  LoopbackListener listener(fd);
  // Lets the port be bound again while connections of an earlier listener linger in TIME_WAIT.
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return std::unexpected(socket_error());
  }
  if (::listen(fd, backlog) != 0) return std::unexpected(socket_error());
  return listener;
}

LoopbackListener::LoopbackListener(LoopbackListener&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

LoopbackListener& LoopbackListener::operator=(LoopbackListener&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) ::close(fd_);
}

std::expected<std::optional<LoopbackConnection>, std::string> LoopbackListener::try_accept() {
  while (true) {
    // On Linux the new socket doesn't inherit the listener's nonblocking flag. It therefore
    // blocks, which read_once needs for its timeout to have effect.
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return std::optional<LoopbackConnection>(LoopbackConnection(fd));
    if (errno == EINTR) continue;
    // A peer that gave up before it was accepted counts as no one waiting, not as a failure of the
    // listener.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) return std::optional<LoopbackConnection>();
    return std::unexpected(system_error());
  }
}

// The descriptor closes when a child process executes another program; a fork alone still copies
// it.
void keep_from_children(int fd) { ::fcntl(fd, F_SETFD, FD_CLOEXEC); }

}  // namespace brelvix::platform
