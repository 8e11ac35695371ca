#include "app/pi/pi_scan_thread.hpp"

#include <memory>
#include <utility>

#include "app/market/scan_runner.hpp"
#include "app/pi/pi_scan.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "app/pi/pi_templates.hpp"

namespace brelvix::app {
namespace {

constexpr ScanRunnerTexts PI_SCAN_TEXTS{.name = "PI scan",
                                        .log_target = "brelvix::pi",
                                        .starting = PI_SCAN_STARTING,
                                        .not_started = PI_SCAN_NOT_STARTED,
                                        .stopped = PI_SCAN_STOPPED,
                                        .job = "pi-scan"};

// Under the state's lock, so the PI page never sees a result whose templates are still being
// written. A plan the scan made on its own is only a suggestion and writes nothing.
void store_result(PiScanState& state, domain::PiScanResult result) {
  if (!result.auto_plan) {
    auto written = write_pi_templates(result.templates);
    if (written) {
      result.templates_written = std::move(*written);
    } else {
      result.template_error = std::move(written.error());
    }
  }
  state.last = std::make_shared<const domain::PiScanResult>(std::move(result));
}

}  // namespace

void start_pi_scan() { start_scan(lock_pi_scan_state, PI_SCAN_TEXTS, pi_scan_thread_main); }

void pi_scan_thread_main() { run_pi_scan_thread(run_pi_scan); }

void run_pi_scan_thread(const PiScanEngine& engine) {
  finish_scan(lock_pi_scan_state, PI_SCAN_TEXTS, engine, store_result);
}

}  // namespace brelvix::app
