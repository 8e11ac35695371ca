// A first-in first-out queue over one vector: lots are appended at the back and used up from
// the front, and a page load builds thousands of small queues, so one allocation each beats
// std::deque's fixed blocks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace brelvix::domain {

template <typename T>
class FifoQueue {
 public:
  void push(T item) { items_.push_back(std::move(item)); }
  bool empty() const { return head_ == items_.size(); }
  T& front() { return items_[head_]; }
  const T& front() const { return items_[head_]; }

  void pop() {
    ++head_;
    // Reclaim the used-up front once it outweighs what is left.
    if (head_ * 2 > items_.size() && head_ >= 16) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }

  // What is left, oldest first.
  std::vector<T> drain() && {
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
    return std::move(items_);
  }

 private:
  std::vector<T> items_;
  size_t head_ = 0;
};

// Takes up to `wanted` units from the oldest lot of a queue that is not empty, removing the
// lot once a taking needs all of it; returns the units taken.
template <typename Lot>
int64_t take_from_oldest(FifoQueue<Lot>& lots, int64_t wanted, int64_t Lot::*units) {
  Lot& lot = lots.front();
  int64_t take = std::min(wanted, lot.*units);
  if (wanted >= lot.*units) {
    lots.pop();
  } else {
    lot.*units -= take;
  }
  return take;
}

}  // namespace brelvix::domain
