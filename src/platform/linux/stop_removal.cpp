#include "platform/stop_removal.hpp"

#include <climits>
#include <csignal>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace brelvix::platform {
namespace {

constexpr size_t SLOT_COUNT = 8;
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler may run on any thread, in the middle of a registration: it reads a slot's
// path only between two equal, even sequence numbers, so it never removes a half-written one.
struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<uint32_t> sequence{0};
  std::array<std::atomic<char>, PATH_MAX> path{};
};

std::array<Slot, SLOT_COUNT> slots;

void write_path(Slot& slot, const std::string& path) {
  slot.sequence.fetch_add(1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  for (size_t i = 0; i < path.size(); ++i) slot.path[i].store(path[i], std::memory_order_relaxed);
  slot.path[path.size()].store('\0', std::memory_order_relaxed);
  slot.sequence.fetch_add(1, std::memory_order_release);
}

// Installed with SA_RESETHAND: the signal raised again here is delivered, with its default
// action, as soon as the handler returns, so the interrupted code never runs on.
void on_stop_signal(int signal) {
  remove_files_registered_for_stop();
  ::raise(signal);
}

}  // namespace

// Async-signal-safe: atomics and unlink only, so the stop handler calls it as it is.
void remove_files_registered_for_stop() {
  for (Slot& slot : slots) {
    uint32_t before = slot.sequence.load(std::memory_order_acquire);
    if (before % 2 != 0 || !slot.claimed.load(std::memory_order_acquire)) continue;
    char path[PATH_MAX];
    size_t length = 0;
    while (length + 1 < PATH_MAX && (path[length] = slot.path[length].load(std::memory_order_relaxed)) != '\0') {
      ++length;
    }
    path[length] = '\0';
    std::atomic_thread_fence(std::memory_order_acquire);
    if (length == 0 || slot.sequence.load(std::memory_order_relaxed) != before) continue;
    ::unlink(path);
  }
}

void install_stop_removal() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : STOP_SIGNALS) sigaddset(&action.sa_mask, signal);
  for (int signal : STOP_SIGNALS) {
    struct sigaction previous {};
    // A stop signal ignored by whoever started us (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

StopRemoval::StopRemoval(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.empty() || text.size() >= PATH_MAX) return;
  for (size_t i = 0; i < SLOT_COUNT; ++i) {
    bool free = false;
    if (!slots[i].claimed.compare_exchange_strong(free, true, std::memory_order_acq_rel)) continue;
    write_path(slots[i], text);
    slot_ = static_cast<int>(i);
    return;
  }
}

StopRemoval::~StopRemoval() {
  if (slot_ == NO_SLOT) return;
  Slot& slot = slots[static_cast<size_t>(slot_)];
  write_path(slot, "");
  slot.claimed.store(false, std::memory_order_release);
}

}  // namespace brelvix::platform
