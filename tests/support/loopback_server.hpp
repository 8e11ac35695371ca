// Runs a cpp-httplib server (plain or TLS) on a free 127.0.0.1 port on a thread of its own,
// from construction until destruction, for tests and benchmarks that shape the server
// themselves (its keep-alive rules, its certificate).
#pragma once

#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace brelvix::testing {

class LoopbackServer {
 public:
  // Listens before returning; the routes are set on `server` beforehand.
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server);
  // Stops the server. A connection a client still keeps open holds this up for the server's
  // keep-alive timeout, so clients let theirs go first.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace brelvix::testing
