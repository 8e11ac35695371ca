// An outside service that hangs: a loopback listener that accepts every connection, reads what
// arrives and never answers, or hangs up on it as soon as a request arrives. Stopping it closes
// every connection it holds and its port, as a service that went away.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace brelvix::testing {

enum class Silence {
  Hang,    // holds every connection unanswered
  HangUp,  // closes each connection once its request arrives, without a byte of answer
};

class SilentService {
 public:
  explicit SilentService(Silence silence = Silence::Hang);
  ~SilentService();
  SilentService(const SilentService&) = delete;
  SilentService& operator=(const SilentService&) = delete;

  // http://127.0.0.1:{port}
  std::string base_url() const;
  // Connections accepted so far.
  size_t accepted() const { return accepted_.load(); }
  // Requests that arrived (the first bytes of each connection).
  size_t requests() const { return requests_.load(); }
  // Closes every connection and the listener; waiting clients see the connection end.
  void stop();

 private:
  void serve();

  Silence silence_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::atomic<size_t> accepted_{0};
  std::atomic<size_t> requests_{0};
  std::thread thread_;
};

}  // namespace brelvix::testing
