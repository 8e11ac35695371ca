// A TCP listener on 127.0.0.1 that is polled rather than waited on, and its connections: the
// sign-in's callback takes one browser redirect at a time through it.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace brelvix::platform {

class LoopbackConnection {
 public:
  LoopbackConnection(LoopbackConnection&& other) noexcept;
  LoopbackConnection& operator=(LoopbackConnection&& other) noexcept;
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;
  ~LoopbackConnection();

  // One read of at most `max_bytes`, waiting at most `timeout`; empty on failure or silence.
  std::string read_once(size_t max_bytes, std::chrono::seconds timeout);
  // Writes everything; false when the peer went away.
  bool write_all(std::string_view bytes);

 private:
  friend class LoopbackListener;
  explicit LoopbackConnection(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct SocketError {
  std::string message;  // the system's message
  int os_error = 0;     // its error number
};

class LoopbackListener {
 public:
  // Binds 127.0.0.1 on the port and listens, non-blocking and kept from child programs. Our
  // own connections waiting out their close after a stop or a crash don't block the bind; a
  // listener that another program holds does.
  static std::expected<LoopbackListener, SocketError> bind(uint16_t port, int backlog = 16);

  LoopbackListener(LoopbackListener&& other) noexcept;
  LoopbackListener& operator=(LoopbackListener&& other) noexcept;
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;
  ~LoopbackListener();

  // A pending connection, none when nobody is waiting, or the system's message.
  std::expected<std::optional<LoopbackConnection>, std::string> try_accept();

  // The listening socket, for a library that waits on it; `release` hands it over to a caller
  // that closes it, and this listener holds none after.
  int descriptor() const { return fd_; }
  int release() && { return std::exchange(fd_, -1); }

 private:
  explicit LoopbackListener(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Keeps a socket that a library accepted from the programs this process starts.
void keep_from_children(int fd);

}  // namespace brelvix::platform
