/*
 * Routes all time reading and sleeping through one process-wide pointer, which starts at the real
 * clock and can be swapped. The manual clock keeps its wall and steady times under one mutex, and
 * its sleep moves both forward instead of blocking.
 */
#include "base/clock.hpp"

#include <atomic>
#include <thread>

namespace brelvix::base {
namespace {

class RealClock final : public Clock {
 public:
  std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }
  std::chrono::steady_clock::time_point monotonic_now() override { return std::chrono::steady_clock::now(); }
  void sleep_for(std::chrono::nanoseconds duration) override { std::this_thread::sleep_for(duration); }
};

RealClock real_clock;
std::atomic<Clock*> installed{&real_clock};

}  // namespace

// Acquire pairs with the release in install_clock, so a thread that sees a new pointer also sees
// the clock it points to fully built.
Clock& clock() { return *installed.load(std::memory_order_acquire); }

// The pointer doesn't own the clock: a replacement must stay alive until another is installed.
void install_clock(Clock* replacement) {
  installed.store(replacement ? replacement : &real_clock, std::memory_order_release);
}

double unix_seconds(std::chrono::system_clock::time_point at) {
  auto since = at.time_since_epoch();
  if (since.count() < 0) return 0.0;
  // Whole seconds and the remainder are converted apart: 1.5 s gives 1 and 500000000 ns, added up
  // as 1.5.
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs);
  return static_cast<double>(secs.count()) + static_cast<double>(nanos.count()) / 1e9;
}

ManualClock::ManualClock(std::chrono::system_clock::time_point start) : wall_(start) {}

std::chrono::system_clock::time_point ManualClock::now() {
  std::lock_guard lock(mutex_);
  return wall_;
}

std::chrono::steady_clock::time_point ManualClock::monotonic_now() {
  std::lock_guard lock(mutex_);
  return steady_;
}

void ManualClock::sleep_for(std::chrono::nanoseconds duration) { advance(duration); }

void ManualClock::advance(std::chrono::nanoseconds duration) {
  // Zero and negative durations do nothing, so neither advance nor sleep_for can turn time back.
  if (duration.count() <= 0) return;
  std::lock_guard lock(mutex_);
  wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(duration);
  steady_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
}

void ManualClock::set_now(std::chrono::system_clock::time_point at) {
  std::lock_guard lock(mutex_);
  // Only the wall time is set, and it may go backwards; the steady time stays where it was.
  wall_ = at;
}

}  // namespace brelvix::base
