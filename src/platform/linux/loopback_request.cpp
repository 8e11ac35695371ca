#include "platform/loopback_request.hpp"

#include <cerrno>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/socket_send.hpp"

namespace brelvix::platform {
namespace {

// Owns the descriptor, so every early return in loopback_request closes it. Copying is off because
// two owners would close the same number twice.
class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

timeval to_timeval(std::chrono::milliseconds duration) {
  auto count = duration.count();
  // The remainder keeps the microseconds below one million: 1500 ms gives 1 s and 500000 us.
  return timeval{static_cast<time_t>(count / 1000), static_cast<suseconds_t>((count % 1000) * 1000)};
}

// A non-blocking connect bounded by poll, then back to blocking for the timed reads.
bool connect_within(int fd, uint16_t port, std::chrono::milliseconds timeout) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd waiting{fd, POLLOUT, 0};
    int ready = 0;
    do {
      ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    // The socket also turns writable when the connect fails, so SO_ERROR has to tell a refused
    // port from an open one.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  }
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace

std::optional<std::string> loopback_request(uint16_t port, std::string_view request, LoopbackTimeouts timeouts) {
  Socket socket;
  if (socket.fd() < 0 || !connect_within(socket.fd(), port, timeouts.connect)) return std::nullopt;
  timeval io = to_timeval(timeouts.io);
  // A timeout that can't be set only loses the bound, as the probe allows.
  ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &io, sizeof io);
  ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &io, sizeof io);
  if (!send_all(socket.fd(), request)) return std::nullopt;
  std::string answer;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the peer's close, a negative result an error or a timeout. Either ends the reading,
    // and what has come so far is returned, so an empty string means the request went out but
    // nothing came back.
    if (got <= 0) break;
    answer.append(buffer, static_cast<size_t>(got));
  }
  return answer;
}

}  // namespace brelvix::platform
