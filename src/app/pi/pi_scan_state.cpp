/*
 * Holds the one PiScanState and its mutex as function-local statics, built on first use, and hands
 * them out together as a LockedPiScanState.
 */
#include "app/pi/pi_scan_state.hpp"

#include <mutex>

namespace brelvix::app {
namespace {

std::mutex& state_mutex() {
  static std::mutex mutex;
  return mutex;
}

PiScanState& state() {
  static PiScanState instance;
  return instance;
}

}  // namespace

LockedPiScanState lock_pi_scan_state() { return {state_mutex(), state()}; }

void report_pi_scan_progress(std::string_view text) { lock_pi_scan_state()->status.assign(text); }

}  // namespace brelvix::app
