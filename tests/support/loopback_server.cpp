/*
 * Binds the port first and then listens on a second thread, polling until the server runs, so a
 * client can connect as soon as construction ends.
 */
#include "support/loopback_server.hpp"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace brelvix::testing {

LoopbackServer::LoopbackServer(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the loopback server could not bind a port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  // Returns once stop() has ended the listen call.
  thread_.join();
}

}  // namespace brelvix::testing
