// Helpers of the job tests: a clock that moves only when the test steps it, and a log sink
// that keeps every record as "target level message".
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "base/clock.hpp"
#include "core/log.hpp"

namespace brelvix::app {

class SteppedClock final : public base::Clock {
 public:
  std::chrono::system_clock::time_point now() override {
    std::lock_guard lock(mutex_);
    return std::chrono::system_clock::time_point{} + std::chrono::duration_cast<std::chrono::microseconds>(offset_);
  }
  std::chrono::steady_clock::time_point monotonic_now() override {
    std::lock_guard lock(mutex_);
    return std::chrono::steady_clock::time_point{} + offset_;
  }
  void sleep_for(std::chrono::nanoseconds duration) override {
    std::unique_lock lock(mutex_);
    auto wake = offset_ + duration;
    auto entry = wakes_.insert(wake);
    moved_.wait(lock, [&] { return free_ || offset_ >= wake; });
    wakes_.erase(entry);
    left_.notify_all();
  }
  // From now on sleeps return at once, so that sleepers can be stopped.
  void run_free() {
    std::lock_guard lock(mutex_);
    free_ = true;
    moved_.notify_all();
  }
  std::chrono::nanoseconds offset() {
    std::lock_guard lock(mutex_);
    return offset_;
  }
  // Waits (in real time) until `sleepers` threads sleep and `quiet` holds, then moves the
  // time to the earliest wake-up.
  void step(size_t sleepers, const std::function<bool()>& quiet) {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        if (wakes_.size() == sleepers && quiet()) {
          offset_ = *wakes_.begin();
          moved_.notify_all();
          // The woken sleepers leave before the next step looks.
          left_.wait(lock, [&] { return wakes_.empty() || *wakes_.begin() > offset_; });
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable moved_;
  std::condition_variable left_;
  std::chrono::nanoseconds offset_{0};
  bool free_ = false;
  std::multiset<std::chrono::nanoseconds> wakes_;
};

class CapturedLog final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  static CapturedLog& installed() {
    static auto sink = [] {
      auto made = std::make_shared<CapturedLog>();
      core::install_log_sink(made);
      return made;
    }();
    return *sink;
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.push_back(std::string(msg.logger_name.data(), msg.logger_name.size()) + " " +
                     std::string(spdlog::level::to_string_view(msg.level).data()) + " " +
                     std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

}  // namespace brelvix::app
