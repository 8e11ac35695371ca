// A process-wide scan state seen through its lock: the lock is held for as long as the
// holder keeps this object.
#pragma once

#include <mutex>

namespace brelvix::domain {

template <class State>
class LockedState {
 public:
  LockedState(std::mutex& mutex, State& state) : lock_(mutex), state_(state) {}

  State* operator->() const { return &state_; }
  State& operator*() const { return state_; }

 private:
  std::unique_lock<std::mutex> lock_;
  State& state_;
};

}  // namespace brelvix::domain
