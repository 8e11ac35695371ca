// What the previews' threads share with each other and with the previews page: the command
// queue into the previews thread, whether that thread runs, and the small lists each side
// publishes. Every value has its own lock, held only to copy or swap it whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/previews/preview_layout.hpp"
#include "domain/previews/preview_painting.hpp"

namespace brelvix::app {

struct PreviewCommand {
  enum class Kind { Reload, ArrangeOnMonitor, ForgetPositions };
  Kind kind = Kind::Reload;
  uint64_t monitor = 0;  // ArrangeOnMonitor: the monitor's number, from 1
  friend bool operator==(const PreviewCommand&, const PreviewCommand&) = default;
};

// One preview, for the previews page.
struct PreviewStatus {
  std::string key;
  bool active = false;
  bool shown = false;
  friend bool operator==(const PreviewStatus&, const PreviewStatus&) = default;
};

using PreviewLabels = std::map<std::string, domain::PreviewLabel, std::less<>>;

template <class T>
class Shared {
 public:
  T copy() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void replace(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  T take() {
    std::lock_guard lock(mutex_);
    return std::exchange(value_, T{});
  }
  template <class F>
  void change(F&& f) {
    std::lock_guard lock(mutex_);
    f(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

struct PreviewsShared {
  Shared<std::vector<PreviewCommand>> commands;
  // Set once the previews thread runs: its thread id and how to wake it.
  std::atomic<uint32_t> ui_thread_id{0};
  Shared<std::function<void()>> wake;
  // One more for every Reload the previews thread took from the queue.
  std::atomic<uint64_t> reload_count{0};
  // Written by the previews thread: the pilot names of its previews and one row per preview.
  Shared<std::vector<std::string>> client_names;
  Shared<std::vector<PreviewStatus>> status_list;
  // The hotkey texts the latest registration couldn't read or hold, in its order.
  Shared<std::vector<std::string>> failed_hotkeys;
  // Written by the labels thread (and a reload): none until first published.
  Shared<std::optional<domain::OrderPositions>> order_positions;
  Shared<std::optional<PreviewLabels>> labels;
};

// The process's one set.
PreviewsShared& previews_shared();

// Queues the command and wakes the previews thread when it runs; any thread.
void post_previews_command(PreviewCommand command, PreviewsShared& shared = previews_shared());

// Whether the previews thread of this process runs (never in the console program).
bool previews_running(const PreviewsShared& shared = previews_shared());

}  // namespace brelvix::app
