// The slot a long market scan leaves its outcome in, one per scan for the whole process: the
// running flag, the progress text, the last failure and the last successful result, behind one
// mutex that is held only to change fields, never across a request.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/market/scan_thread.hpp"
#include "core/log.hpp"

namespace brelvix::app {

template <class Result>
struct ScanState {
  bool running = false;
  std::string status;  // the latest progress
  std::string error;  // the last run's failure; emptied when a run starts
  std::optional<Result> result;  // the last successful run
};

// The slot, locked for as long as the holder keeps `lock`.
template <class Result>
struct LockedScan {
  std::unique_lock<std::mutex> lock;
  ScanState<Result>& state;
};

// Unless a run is under way: marks the slot running with its first status (the last result
// stays) and starts `body` on a scan thread. A thread that can't be started leaves `stopped`
// as the error, since nothing else would ever clear `running`.
template <class Result>
void start_scan(LockedScan<Result> (*lock_slot)(), std::string_view first_status, void (*body)(),
                std::string_view stopped) {
  {
    LockedScan<Result> slot = lock_slot();
    if (slot.state.running) return;
    slot.state.running = true;
    slot.state.status = first_status;
    slot.state.error.clear();
  }
  if (auto started = start_scan_thread(body); !started) {
    core::log("brelvix::market")->warn("{} ({})", stopped, started.error());
    LockedScan<Result> slot = lock_slot();
    slot.state.running = false;
    slot.state.status.clear();
    slot.state.error = stopped;
  }
}

}  // namespace brelvix::app
