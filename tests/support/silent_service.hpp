// An outside service that hangs: a loopback listener that accepts every connection, reads what
// arrives and never answers. Stopping it closes every connection it holds and its port, as a
// service that went away.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace brelvix::testing {

class SilentService {
 public:
  SilentService();
  ~SilentService();
  SilentService(const SilentService&) = delete;
  SilentService& operator=(const SilentService&) = delete;

  // http://127.0.0.1:{port}
  std::string base_url() const;
  // Connections accepted so far.
  size_t accepted() const { return accepted_.load(); }
  // Closes every connection and the listener; waiting clients see the connection end.
  void stop();

 private:
  void serve();

  int listener_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::atomic<size_t> accepted_{0};
  std::thread thread_;
};

}  // namespace brelvix::testing
