// The process-wide state of the industry scan: what the running scan is doing, why the last
// one failed and the last good result. One lock guards it; holders keep it only briefly.
// Lock order: this state's lock before the invention scan's, never the reverse.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "domain/industry/industry_scan_result.hpp"
#include "domain/industry/locked_state.hpp"

namespace brelvix::domain {

struct IndustryScanState {
  std::string status;
  std::string error;  // empty from the moment a scan starts
  std::shared_ptr<const IndustryScanResult> last;  // replaced whole, never changed in place
  bool running = false;
};

using LockedIndustryScanState = LockedState<IndustryScanState>;

LockedIndustryScanState lock_industry_scan_state();

// Callable from any thread; the last write wins.
void set_industry_scan_status(std::string_view text);

}  // namespace brelvix::domain
