// Waiting in tests for what another thread or process does: polls a condition until it holds.
#pragma once

#include <chrono>
#include <functional>

namespace brelvix::testing {

// Polls `done` every 10 ms, at most `limit`; true once it held.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace brelvix::testing
