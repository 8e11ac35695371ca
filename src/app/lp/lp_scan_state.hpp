// The process-wide state of the LP scan: what the running scan is doing, why the last one
// failed and the last good result, which the LP store screen reads. One lock guards it; the
// scan holds it only to change a field, the screen only to take the four fields.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "domain/industry/locked_state.hpp"
#include "domain/lp/lp_scan_result.hpp"

namespace brelvix::app {

struct LpScanState {
  std::string status;  // while a scan runs
  std::string error;   // of the last failed scan; emptied when a scan starts
  std::shared_ptr<const domain::LpScanResult> result;  // replaced whole, never changed in place
  bool running = false;
};

using LockedLpScanState = domain::LockedState<LpScanState>;

LockedLpScanState lock_lp_scan_state();

// Replaces the status text; any thread (the sales velocity's workers too).
void set_lp_scan_status(std::string_view text);

}  // namespace brelvix::app
