// Scan threads that a test joins in place of the detached ones, with a switch that refuses
// the next starts as a system out of threads would.
#pragma once

#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/market/scan_thread.hpp"

namespace brelvix::app {

// Starts scan threads that the test joins, and can refuse the next starts.
class JoinedScanThreads {
 public:
  JoinedScanThreads() {
    install_scan_thread_starter([this](std::function<void()> body) -> std::expected<void, std::string> {
      std::lock_guard lock(mutex_);
      if (refusals_ > 0) {
        --refusals_;
        return std::unexpected(std::string("Resource temporarily unavailable"));
      }
      if (on_start_) on_start_();
      threads_.emplace_back(std::move(body));
      return {};
    });
  }
  ~JoinedScanThreads() {
    join();
    install_scan_thread_starter(nullptr);
  }
  // Also the threads that the joined ones start.
  void join() {
    for (;;) {
      std::vector<std::thread> threads;
      {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
      }
      if (threads.empty()) return;
      for (std::thread& thread : threads) thread.join();
    }
  }
  void refuse_next(int count) {
    std::lock_guard lock(mutex_);
    refusals_ = count;
  }
  // Called as each thread is started.
  void on_start(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    on_start_ = std::move(call);
  }
  size_t started() {
    std::lock_guard lock(mutex_);
    return threads_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  int refusals_ = 0;
  std::function<void()> on_start_;
};

}  // namespace brelvix::app
