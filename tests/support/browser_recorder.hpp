// Stands in for the system browser while it lives: remembers every address the code asks to
// open, in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace brelvix::testing {

class BrowserRecorder {
 public:
  BrowserRecorder();
  ~BrowserRecorder();
  BrowserRecorder(const BrowserRecorder&) = delete;
  BrowserRecorder& operator=(const BrowserRecorder&) = delete;

  std::vector<std::string> urls();

  // The latest address, waiting up to `wait` for a first one; empty when none came.
  std::string wait_for_url(std::chrono::milliseconds wait = std::chrono::seconds(5));

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> urls_;
};

}  // namespace brelvix::testing
