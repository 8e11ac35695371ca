// The one clock of the system: wall time, monotonic time and sleeping. Every retry, back-off,
// cache age, job timer and timeout reads it, so tests can install a manual clock and run a
// five-minute wait in no time.
#pragma once

#include <chrono>
#include <mutex>

namespace brelvix::base {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point now() = 0;
  virtual std::chrono::steady_clock::time_point monotonic_now() = 0;
  virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
};

// The installed clock; the real one unless a test installed another.
Clock& clock();

// Installs `replacement` (nullptr restores the real clock). Not for use while other threads
// are reading the clock.
void install_clock(Clock* replacement);

// Wall-clock seconds since 1970 with the fraction; 0.0 before 1970.
double unix_seconds(std::chrono::system_clock::time_point at);

// A clock that only moves when told: `sleep_for` advances it by the duration at once, and
// `advance` moves it forward.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{});
  std::chrono::system_clock::time_point now() override;
  std::chrono::steady_clock::time_point monotonic_now() override;
  void sleep_for(std::chrono::nanoseconds duration) override;
  void advance(std::chrono::nanoseconds duration);
  void set_now(std::chrono::system_clock::time_point at);

 private:
  std::mutex mutex_;
  std::chrono::system_clock::time_point wall_;
  std::chrono::steady_clock::time_point steady_{};
};

// Installs a clock for the life of the object.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) { install_clock(&clock); }
  ~ScopedClock() { install_clock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace brelvix::base
