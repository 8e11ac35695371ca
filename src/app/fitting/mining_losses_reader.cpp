/*
 * Fills the loss caches in the background, with one atomic flag making sure a single reader runs
 * at a time. start_zkill_losses_reader takes the flag, wraps the work in a job and hands it to the
 * current starter, by default a detached thread. The job gives the flag back when it ends, and the
 * caller does so when the job never started.
 */
#include "app/fitting/mining_losses_reader.hpp"

#include <mutex>
#include <system_error>
#include <thread>

#include "app/fitting/dogma_load.hpp"
#include "app/fitting/zkill_losses_fetch.hpp"
#include "core/log.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {

std::atomic<bool> LOSSES_READER_RUNNING{false};

namespace {

constexpr int CALLS_PER_HULL = 8;

// Detached: the reader may be minutes into zKillboard's answers when the player quits, and
// quitting must not wait for it; everything it writes is one cache row at a time.
bool start_detached(std::function<void()> job) {
  try {
    std::thread(std::move(job)).detach();
    return true;
  } catch (const std::system_error& error) {
    core::log("brelvix::fittings")->warn("losses reader: couldn't start a thread: {}", error.what());
    return false;
  }
}

std::mutex STARTER_MUTEX;
LossesReaderStarter STARTER = start_detached;

// Returns a copy, so the starter is called without the mutex held and a swap can't pull it away
// mid-call.
LossesReaderStarter current_starter() {
  std::lock_guard lock(STARTER_MUTEX);
  return STARTER;
}

// Clears the flag however the reader's body ends.
struct RunningFlagClear {
  ~RunningFlagClear() { LOSSES_READER_RUNNING.store(false); }
};

}  // namespace

void run_zkill_losses_thread(const std::vector<int64_t>& hulls) {
  auto tables = dogma_tables(core::universe_db_path());
  if (!tables) return;
  for (int64_t hull : hulls) {
    for (int call = 0; call < CALLS_PER_HULL; ++call) {
      auto losses = fetch_zkill_losses(**tables, hull, true);
      // A failed call ends this hull's turn, not the whole run: the next hull is still tried.
      if (!losses || losses->missing == 0) break;
    }
  }
}

bool start_zkill_losses_reader(const std::vector<int64_t>& hulls) {
  // Testing and setting in one atomic step keeps two simultaneous page requests from both starting
  // a reader.
  if (LOSSES_READER_RUNNING.exchange(true)) return false;
  // Copies the hulls, because the thread outlives the caller's vector.
  auto job = [hulls] {
    RunningFlagClear clear;
    try {
      run_zkill_losses_thread(hulls);
    } catch (const std::exception& error) {
      core::log("brelvix::fittings")->warn("losses reader stopped: {}", error.what());
    }
  };
  bool started = false;
  try {
    started = current_starter()(std::move(job));
  } catch (const std::exception& error) {
    core::log("brelvix::fittings")->warn("losses reader: couldn't start: {}", error.what());
  }
  if (!started) LOSSES_READER_RUNNING.store(false);
  return started;
}

ScopedLossesReaderStarter::ScopedLossesReaderStarter(LossesReaderStarter starter) {
  std::lock_guard lock(STARTER_MUTEX);
  previous_ = std::exchange(STARTER, std::move(starter));
}

ScopedLossesReaderStarter::~ScopedLossesReaderStarter() {
  std::lock_guard lock(STARTER_MUTEX);
  STARTER = std::move(previous_);
}

}  // namespace brelvix::app
