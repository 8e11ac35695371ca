// The socket side of the dashboard: cpp-httplib accepts connections on the loopback listener
// and hands every request, whatever its method or path, to our router.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "app/server/router.hpp"
#include "app/server/serve_error.hpp"

namespace brelvix::app {

class HttpTransport {
 public:
  explicit HttpTransport(const Router& router);
  ~HttpTransport();

  // Binds 127.0.0.1 on the port; the error carries the operating system's message and number.
  std::expected<void, ServeError> bind(uint16_t port);

  // Serves on the bound listener until `stop`.
  void serve();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace brelvix::app
