// The live alert window's rows: the stored ganks of the live-alert systems and the day of
// CONCORD kills and fights the feed keeps, gathered per system. The page's box and the live
// feed's toasts both read them.
#pragma once

#include <cstdint>
#include <vector>

#include "app/gank/gank_area.hpp"
#include "domain/gank/alert_rows.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::app {

// The window is `alert_hours` held within 1..24, back from `now`.
std::vector<domain::GankAlertRow> gank_compute_alert_rows(int64_t alert_hours, const GankArea& area,
                                                          const domain::State& state, double now);

}  // namespace brelvix::app
