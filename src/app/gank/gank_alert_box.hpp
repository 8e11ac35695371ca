// The live alert box of the gank watch page, also the answer of GET /gankers/alerts, which the
// page's script fetches every 10 seconds: the verdict (ganking now, a possible camp, earlier
// activity, quiet), a row per live-alert system with activity in the window, the game's own
// ship-kill count of the last hour, the last background error and the live feed's status.
// Never fails: a failure is a paragraph of the box or leaves its section out.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::app {

inline constexpr double SYSTEM_KILLS_CACHE_SECONDS = 600;

std::string render_gank_watch_page();

// "never" for an empty time, else a span the shell turns into a relative time.
std::string render_ago_span(std::string_view time);

}  // namespace brelvix::app
