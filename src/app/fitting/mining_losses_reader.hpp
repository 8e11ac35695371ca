// The Mining tab's one reader of recent losses: while a page shows what is cached, a thread of
// its own asks zKillboard and ESI for the hulls still unread, at most one at a time in the
// process, so that the page's reloads fill up.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace brelvix::app {

// Set while a reader runs.
extern std::atomic<bool> LOSSES_READER_RUNNING;

// Reads each hull's losses into the caches: up to 8 calls a hull while some stay unread.
void run_zkill_losses_thread(const std::vector<int64_t>& hulls);

// Starts `job` on a thread of its own; false (or an exception) when it could not be started.
using LossesReaderStarter = std::function<bool(std::function<void()> job)>;

// Starts a reader of `hulls` unless one runs; true when this call started one. Whatever way the
// start or the reader ends, the flag is clear again afterwards.
bool start_zkill_losses_reader(const std::vector<int64_t>& hulls);

// Tests start the reader their own way while this is alive.
class ScopedLossesReaderStarter {
 public:
  explicit ScopedLossesReaderStarter(LossesReaderStarter starter);
  ~ScopedLossesReaderStarter();
  ScopedLossesReaderStarter(const ScopedLossesReaderStarter&) = delete;
  ScopedLossesReaderStarter& operator=(const ScopedLossesReaderStarter&) = delete;

 private:
  LossesReaderStarter previous_;
};

}  // namespace brelvix::app
