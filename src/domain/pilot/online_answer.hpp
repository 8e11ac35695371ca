// Whether a pilot is in game, from ESI's /characters/{id}/online answer. The fleet invites, the
// location tracker and the pilot snapshot all read the answer here.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

// The game's daily downtime starts at 11:00 UTC and ends every session.
inline constexpr double DAILY_DOWNTIME_SECOND_OF_DAY = 11 * 3600;

// The start of the latest daily downtime at or before `now` (Unix seconds).
double latest_downtime(double now);

// Online when `online` is the boolean true, unless `last_login` is before the latest downtime:
// ESI may keep a session of before the downtime online until the pilot's next login. A missing
// or unreadable `last_login` leaves the flag as it is.
bool read_pilot_online(const nlohmann::json& answer, double now);

}  // namespace brelvix::domain
