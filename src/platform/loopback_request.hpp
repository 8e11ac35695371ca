// One raw exchange with a server on 127.0.0.1: connect, write a request, read until the
// server closes. For the desktop program's readiness probe, which must bound every step.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::platform {

struct LoopbackTimeouts {
  std::chrono::milliseconds connect;
  // Each of the write and of every read.
  std::chrono::milliseconds io;
};

// None when the connection or the write fails; otherwise what arrived before the server
// closed, a read failed or a read timed out (possibly empty).
std::optional<std::string> loopback_request(uint16_t port, std::string_view request, LoopbackTimeouts timeouts);

}  // namespace brelvix::platform
