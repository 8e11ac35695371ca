/*
 * Ties the industry scan to the shared scan runner and tells which solar system is the industry
 * home. start_industry_scan gives start_scan the state lock, the texts and the thread body; that
 * body hands the real scan to run_industry_scan_thread, whose callback stores the result and then
 * starts the invention scan, which reads it.
 */
#include "app/industry/industry_scan_thread.hpp"

#include <exception>
#include <memory>

#include <SQLiteCpp/Statement.h>
#include <fmt/format.h>

#include "app/industry/industry_scan.hpp"
#include "app/industry/invention_scan.hpp"
#include "app/market/scan_runner.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/universe_lookups.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "core/log.hpp"
#include "domain/industry/industry_scan_state.hpp"

namespace brelvix::app {
namespace {

constexpr ScanRunnerTexts INDUSTRY_SCAN_TEXTS{.name = "industry scan",
                                              .log_target = "brelvix::industry",
                                              .starting = INDUSTRY_SCAN_STARTING,
                                              .not_started = INDUSTRY_SCAN_NOT_STARTED,
                                              .stopped = INDUSTRY_SCAN_STOPPED,
                                              .job = "industry-scan"};

std::optional<int64_t> newest_manufacturing_job_system() {
  auto db = core::open_app_db(core::app_db_path());
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(*db,
                            "SELECT facility_id FROM industry_jobs WHERE activity = 1 ORDER BY start_date DESC LIMIT 1");
    // Only the newest job counts: when its facility is null or gives no system, older jobs aren't
    // tried.
    if (!query.executeStep() || query.getColumn(0).isNull()) return std::nullopt;
    return station_system(query.getColumn(0).getInt64());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void start_industry_scan() { start_scan(domain::lock_industry_scan_state, INDUSTRY_SCAN_TEXTS, industry_scan_thread_main); }

void industry_scan_thread_main() { run_industry_scan_thread(run_industry_scan); }

void run_industry_scan_thread(const IndustryScanEngine& engine) {
  finish_scan(domain::lock_industry_scan_state, INDUSTRY_SCAN_TEXTS, engine,
              [](domain::IndustryScanState& state, domain::IndustryScanResult result) {
                state.status = fmt::format("Finished in {}s.", base::format_whole_number(result.elapsed));
                // Must come after the status line, which reads the result before it is moved away,
                // and before the invention scan starts, whose snapshot is built from `last`.
                state.last = std::make_shared<const domain::IndustryScanResult>(std::move(result));
                // Still under the industry lock, which is always taken before the invention one.
                start_invention_scan();
              });
}

std::optional<int64_t> industry_home_system() {
  domain::IndustrySettings settings = load_industry_settings();
  if (settings.home >= 1) {
    if (std::optional<int64_t> system = station_system(settings.home)) return system;
  }
  // Copies the shared pointer in one statement, so the lock isn't held during the database read
  // below, and the result stays alive even if a new scan replaces `last`.
  std::shared_ptr<const domain::IndustryScanResult> last = domain::lock_industry_scan_state()->last;
  if (last && last->home_system > 0) return last->home_system;
  return newest_manufacturing_job_system();
}

}  // namespace brelvix::app
