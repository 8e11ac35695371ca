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
#include "app/market/joined_scan_threads.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {

// 2026-08-18T12:00:00Z
inline constexpr std::chrono::seconds TEST_NOW{1787054400};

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

using brelvix::testing::contains;
using brelvix::testing::occurrences;

}  // namespace brelvix::app
