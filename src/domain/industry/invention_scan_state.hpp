// The process-wide state of the invention scan, behind a lock of its own: whether a run is
// under way, why the last one failed and the last good result. Lock order: the industry scan
// state's lock before this one, never the reverse.
#pragma once

#include <memory>
#include <string>

#include "domain/industry/invention_scan_result.hpp"
#include "domain/industry/locked_state.hpp"

namespace brelvix::domain {

struct InventionScanState {
  bool running = false;
  std::string error;  // empty while a run is under way and after a good one
  std::shared_ptr<const InventionScanResult> last;  // replaced whole, never changed in place
};

using LockedInventionScanState = LockedState<InventionScanState>;

LockedInventionScanState lock_invention_scan_state();

}  // namespace brelvix::domain
