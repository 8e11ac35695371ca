/*
 * Keeps the LP scan's state and its mutex as function statics, made on first use.
 */
#include "app/lp/lp_scan_state.hpp"

namespace brelvix::app {

LockedLpScanState lock_lp_scan_state() {
  static std::mutex mutex;
  static LpScanState state;
  return {mutex, state};
}

void set_lp_scan_status(std::string_view text) { lock_lp_scan_state()->status = text; }

}  // namespace brelvix::app
