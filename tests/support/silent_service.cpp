/*
 * Runs a loopback listener on its own thread that takes connections and never writes to them. One
 * poll loop watches the wake pipe, the listener and the clients; the sockets belong to that
 * thread, and other threads read only the atomic counters. stop() wakes the loop through the pipe,
 * waits for the thread to close its sockets and then closes the pipe.
 */
#include "support/silent_service.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace brelvix::testing {

SilentService::SilentService(Silence silence) : silence_(silence), listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, SOMAXCONN) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the silent service could not listen");
  }
  port_ = ntohs(address.sin_port);
  // Started last, since serve() uses the listener and the pipe at once.
  thread_ = std::thread([this] { serve(); });
}

SilentService::~SilentService() { stop(); }

std::string SilentService::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void SilentService::stop() {
  // Makes a second stop harmless, such as the destructor's after an explicit one.
  if (!thread_.joinable()) return;
  // The poll has no timeout, so this byte is what ends it. The pipe may be closed only after the
  // join, while nothing polls it.
  char byte = 0;
  (void)::write(wake_[1], &byte, 1);
  thread_.join();
  ::close(wake_[0]);
  ::close(wake_[1]);
}

void SilentService::serve() {
  // Positions matter: 0 is the wake pipe, 1 the listener, and clients start at 2.
  std::vector<pollfd> watched = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
  std::set<int> heard;  // connections whose request has arrived
  for (;;) {
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        watched.push_back({client, POLLIN, 0});
        ++accepted_;
      }
    }
    for (size_t i = 2; i < watched.size();) {
      char buffer[4096];
      bool drop = false;
      // A client accepted in this round still has revents 0, so it is not read until the next poll
      // reports it.
      if (watched[i].revents) {
        // What the client sends is read and dropped; one that hung up is let go. A connection
        // carries one request: it is never answered.
        ssize_t got = ::recv(watched[i].fd, buffer, sizeof buffer, 0);
        // The insert succeeds once per connection, so a request that arrives in several pieces
        // counts as one.
        if (got > 0 && heard.insert(watched[i].fd).second) ++requests_;
        drop = got <= 0 || silence_ == Silence::HangUp;
      }
      if (drop) {
        // The kernel reuses descriptor numbers; an entry left here would keep the next connection
        // with that number from being counted.
        heard.erase(watched[i].fd);
        ::close(watched[i].fd);
        watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        // Moves on only when nothing was erased: after dropping index 2, the former index 3 is at
        // 2 and must be looked at next.
        ++i;
      }
    }
  }
  // Starts at 1 because stop() closes the wake pipe itself.
  for (size_t i = 1; i < watched.size(); ++i) ::close(watched[i].fd);
}

}  // namespace brelvix::testing
