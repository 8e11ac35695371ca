// The socket side of the dashboard: one event loop reads every connection's requests and writes
// their answers; what the router answers from memory (the guard's refusals, the health probe,
// the built-in files) it answers itself, and a pool of handler threads hands every other request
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

// Handler threads at most. A handler may wait minutes on an outside service, even after its
// client went away, so there is one for every open connection and as many again for requests
// whose clients have gone: no request waits for a thread behind those.
inline constexpr size_t MAX_HANDLER_THREADS = 2 * MAX_CONNECTIONS;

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
