// The notifier job: every 10 minutes it gathers the alerts that hold now (a stopped or empty
// skill queue, a lost ship, a beaten order, a due staple), toasts those that appeared since
// its last run, and keeps the keys that held in notify_state.json in the data folder, so each
// alert is toasted once when it appears. Reports nothing: a failure only narrows what it sees.
#pragma once

#include <cstddef>

namespace brelvix::app {

inline constexpr size_t RECENT_KILLMAILS_LOOKED_AT = 8;

void notify_alerts_step();

}  // namespace brelvix::app
