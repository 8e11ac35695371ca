// The socket side of the dashboard: one event loop reads every connection's requests and writes
// their answers, and a pool of handler threads hands each request, whatever its method or path,
// to our router. Requests that break the framing, the size limits or the deadlines are answered
// here, with the guard's security headers, and their connection closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>

#include "app/server/router.hpp"
#include "app/server/serve_error.hpp"

namespace brelvix::app {

// Open connections at most: one more closes the connection idle longest, or waits to be
// accepted until another closes.
inline constexpr size_t MAX_CONNECTIONS = 256;

class HttpTransport {
 public:
  explicit HttpTransport(const Router& router);
  ~HttpTransport();

  // Binds 127.0.0.1 on the port; the error carries the operating system's message and number.
  std::expected<void, ServeError> bind(uint16_t port);

  // Serves on the bound listener until `stop`; then closes the listener and every connection.
  void serve();
  // May be called from any thread.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brelvix::app
