/*
 * Ties the LP scan to the shared scan runner: the same locked state and texts go to the call that
 * starts the thread and to the one that records its outcome.
 */
#include "app/lp/lp_scan_thread.hpp"

#include <memory>

#include "app/lp/lp_scan.hpp"
#include "app/lp/lp_scan_state.hpp"
#include "app/market/scan_runner.hpp"

namespace brelvix::app {
namespace {

constexpr ScanRunnerTexts LP_SCAN_TEXTS{.name = "LP scan",
                                        .log_target = "brelvix::lp",
                                        .starting = LP_SCAN_STARTING,
                                        .not_started = LP_SCAN_NOT_STARTED,
                                        .stopped = LP_SCAN_STOPPED,
                                        .job = "lp-scan"};

}  // namespace

void start_lp_scan() { start_scan(lock_lp_scan_state, LP_SCAN_TEXTS, lp_scan_thread_main); }

void lp_scan_thread_main() { run_lp_scan_thread(run_lp_scan); }

void run_lp_scan_thread(const LpScanEngine& engine) {
  finish_scan(lock_lp_scan_state, LP_SCAN_TEXTS, engine, [](LpScanState& state, domain::LpScanResult result) {
    // A new object replaces the pointer, so a page still holding the earlier result goes on
    // reading it unchanged.
    state.result = std::make_shared<const domain::LpScanResult>(std::move(result));
  });
}

}  // namespace brelvix::app
