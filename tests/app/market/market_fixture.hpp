// What the market tests share: a fresh home with a contact, a fake ESI the clients point at,
// a manual clock in August 2026, scan threads the test joins, and an empty flip-scan slot.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/market/flip_scan.hpp"
#include "app/market/scan_thread.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {

// 2026-08-18T12:00:00Z
inline constexpr std::chrono::seconds TEST_NOW{1787054400};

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
  void join() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) thread.join();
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

inline void clear_flip_scan_slot() { lock_flip_scan().state = FlipScanState{}; }

class MarketTest : public ::testing::Test {
 protected:
  MarketTest() {
    core::config_reload();
    clear_flip_scan_slot();
  }
  ~MarketTest() override {
    threads_.join();
    clear_flip_scan_slot();
    core::config_reload();
  }

  testing::TempHome home_;
  testing::ScopedEnv contact_{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake_;
  testing::ScopedEnv esi_url_{"BRELVIX_ESI_URL", fake_.base_url().c_str()};
  base::ManualClock clock_{std::chrono::system_clock::time_point(TEST_NOW)};
  base::ScopedClock installed_clock_{clock_};
  JoinedScanThreads threads_;
};

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

inline size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace brelvix::app
