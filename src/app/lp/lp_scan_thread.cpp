#include "app/lp/lp_scan_thread.hpp"

#include <memory>

#include "app/lp/lp_scan.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/scan_thread.hpp"
#include "core/log.hpp"

namespace brelvix::app {

void start_lp_scan() {
  {
    LockedLpScanState state = lock_lp_scan_state();
    if (state->running) return;
    state->running = true;
    state->status = LP_SCAN_STARTING;
    state->error.clear();
  }
  if (auto started = start_scan_thread(lp_scan_thread_main); !started) {
    // Nothing else would ever clear `running`, and every later start would be dropped.
    core::log("brelvix::lp")->warn("LP scan thread: {}", started.error());
    LockedLpScanState state = lock_lp_scan_state();
    state->running = false;
    state->status.clear();
    state->error = LP_SCAN_NOT_STARTED;
  }
}

void lp_scan_thread_main() { run_lp_scan_thread(run_lp_scan); }

void run_lp_scan_thread(const LpScanEngine& engine) {
  std::expected<domain::LpScanResult, std::string> outcome = std::unexpected(std::string(LP_SCAN_STOPPED));
  try {
    outcome = engine();
  } catch (const std::exception& error) {
    core::log("brelvix::lp")->warn("LP scan: {}", error.what());
  } catch (...) {
    core::log("brelvix::lp")->warn("LP scan: stopped by an unknown failure");
  }
  LockedLpScanState state = lock_lp_scan_state();
  state->running = false;
  state->status.clear();
  if (!outcome) {
    state->error = std::move(outcome.error());
    return;
  }
  state->result = std::make_shared<const domain::LpScanResult>(std::move(*outcome));
}

}  // namespace brelvix::app
