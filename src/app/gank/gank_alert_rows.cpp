/*
 * Turns the alert window into a start time, fetches the stored ganks since then for the live-alert
 * systems and joins them with the state's CONCORD kills and fights.
 */
#include "app/gank/gank_alert_rows.hpp"

#include <algorithm>

#include "app/gank/kill_store.hpp"
#include "domain/gank/records_json.hpp"

namespace brelvix::app {

std::vector<domain::GankAlertRow> gank_compute_alert_rows(int64_t alert_hours, const GankArea& area,
                                                          const domain::State& state, double now) {
  // A setting of 0 gives 1 hour, 48 gives 24.
  int64_t hours = std::clamp<int64_t>(alert_hours, 1, 24);
  std::string start = domain::iso_utc_from_secs(now - static_cast<double>(hours) * 3600);
  std::set<int64_t> systems;
  for (const auto& [system, jumps] : area.alert) systems.insert(system);
  std::vector<domain::GankKill> ganks = gank_kills_since(start, systems);
  return domain::gank_build_alert_rows(ganks, state.concord, state.fights, area.alert, start);
}

}  // namespace brelvix::app
