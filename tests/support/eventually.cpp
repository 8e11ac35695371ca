/*
 * Polls a condition against the steady clock, which changes to the system time do not affect.
 */
#include "support/eventually.hpp"

#include <thread>

namespace brelvix::testing {

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Checked after the condition, which therefore runs at least once.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace brelvix::testing
