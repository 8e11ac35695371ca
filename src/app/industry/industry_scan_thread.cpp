#include "app/industry/industry_scan_thread.hpp"

#include <exception>
#include <memory>

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include "app/industry/caught_scan.hpp"
#include "app/industry/industry_scan.hpp"
#include "app/industry/invention_scan.hpp"
#include "app/market/scan_thread.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "core/app_db.hpp"
#include "core/log.hpp"
#include "domain/industry/industry_scan_state.hpp"

namespace brelvix::app {
namespace {

std::optional<int64_t> newest_manufacturing_job_system() {
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(*db,
                            "SELECT facility_id FROM industry_jobs WHERE activity = 1 ORDER BY start_date DESC LIMIT 1");
    if (!query.executeStep() || query.getColumn(0).isNull()) return std::nullopt;
    return station_system(query.getColumn(0).getInt64());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void start_industry_scan() {
  {
    domain::LockedIndustryScanState state = domain::lock_industry_scan_state();
    if (state->running) return;
    state->running = true;
    state->status = INDUSTRY_SCAN_STARTING;
    state->error.clear();
  }
  // Detached: the scan owns nothing that needs tearing down and the state it reports into
  // lives as long as the process; ending the process is its only stop.
  if (auto started = start_scan_thread(industry_scan_thread_main); !started) {
    // Nothing else would ever clear `running`, and every later start would be dropped.
    core::log("brelvix::industry")->warn("industry scan thread: {}", started.error());
    domain::LockedIndustryScanState state = domain::lock_industry_scan_state();
    state->running = false;
    state->status.clear();
    state->error = INDUSTRY_SCAN_NOT_STARTED;
  }
}

void industry_scan_thread_main() { run_industry_scan_thread(run_industry_scan); }

void run_industry_scan_thread(const IndustryScanEngine& engine) {
  std::expected<domain::IndustryScanResult, std::string> outcome =
      run_caught(engine, INDUSTRY_SCAN_STOPPED, "industry scan");
  domain::LockedIndustryScanState state = domain::lock_industry_scan_state();
  state->running = false;
  if (!outcome) {
    state->error = std::move(outcome.error());
    state->status.clear();
    return;
  }
  state->status = fmt::format("Finished in {:.0f}s.", outcome->elapsed);
  state->last = std::make_shared<const domain::IndustryScanResult>(std::move(*outcome));
  // Still under this lock: the industry state's lock is always taken before the invention one.
  start_invention_scan();
}

std::optional<int64_t> industry_home_system() {
  domain::IndustrySettings settings = load_industry_settings();
  if (settings.home >= 1) {
    if (std::optional<int64_t> system = station_system(settings.home)) return system;
  }
  std::shared_ptr<const domain::IndustryScanResult> last = domain::lock_industry_scan_state()->last;
  if (last && last->home_system > 0) return last->home_system;
  return newest_manufacturing_job_system();
}

}  // namespace brelvix::app
