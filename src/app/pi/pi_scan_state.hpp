// The process-wide state of the PI scan: what the running scan is doing, why the last one
// failed and the last good result, which the PI screen reads. One lock guards it; the scan
// holds it briefly for each status text, and once at its end to write the colony templates and
// store the outcome.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "domain/industry/locked_state.hpp"
#include "domain/pi/pi_scan_result.hpp"

namespace brelvix::app {

struct PiScanState {
  std::string status;  // while a scan runs
  std::string error;   // of the last failed scan; empty from the moment a scan starts
  std::shared_ptr<const domain::PiScanResult> last;  // replaced whole, never changed in place
  bool running = false;
};

using LockedPiScanState = domain::LockedState<PiScanState>;

LockedPiScanState lock_pi_scan_state();

// Replaces the status text; callable from any thread (the sales velocity's workers too).
void report_pi_scan_progress(std::string_view text);

}  // namespace brelvix::app
