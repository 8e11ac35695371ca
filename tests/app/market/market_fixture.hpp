// What the market tests share: a loopback home (every outside service on one fake),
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
#include "app/market/joined_scan_threads.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/loopback_home.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

// 2026-08-18T12:00:00Z
inline constexpr std::chrono::seconds TEST_NOW{1787054400};

inline void clear_flip_scan_slot() { lock_flip_scan().state = FlipScanState{}; }

class MarketTest : public ::testing::Test {
 protected:
  MarketTest() { clear_flip_scan_slot(); }
  ~MarketTest() override {
    threads_.join();
    clear_flip_scan_slot();
  }

  testing::LoopbackHome loopback_;
  testing::TempHome& home_ = loopback_.home;
  testing::FakeService& fake_ = loopback_.fake;
  base::ManualClock clock_{std::chrono::system_clock::time_point(TEST_NOW)};
  base::ScopedClock installed_clock_{clock_};
  JoinedScanThreads threads_;
};

using brelvix::testing::contains;
using brelvix::testing::occurrences;

}  // namespace brelvix::app
