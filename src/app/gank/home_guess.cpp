/*
 * Falls back in two steps: the system of the set industry home, or else that of the station in the
 * newest stored manufacturing job. A database that won't open, a failing query and an empty result
 * all end alike, as no guess.
 */
#include "app/gank/home_guess.hpp"

#include <SQLiteCpp/Statement.h>

#include "app/gank/kill_store.hpp"
#include "app/industry/industry_scan_thread.hpp"
#include "app/prefs/industry_prefs.hpp"
#include "app/readmodel/universe_lookups.hpp"

namespace brelvix::app {
namespace {

// Jobs in structures are left out: a structure's system can't be looked up without a pilot.
std::optional<int64_t> newest_station_manufacturing_facility() {
  auto db = gank_open_db();
  if (!db) return std::nullopt;
  try {
    SQLite::Statement query(*db, R"sql(
SELECT facility_id FROM industry_jobs
WHERE activity = 1 AND facility_id BETWEEN 60000000 AND 69999999
ORDER BY start_date DESC LIMIT 1)sql");
    // One step is enough: the newest job sorts first, and no row means no station job is stored.
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<int64_t> gank_guess_home_system() {
  if (load_industry_settings().home > 0) return industry_home_system();
  auto facility = newest_station_manufacturing_facility();
  if (!facility) return std::nullopt;
  return station_system(*facility);
}

}  // namespace brelvix::app
