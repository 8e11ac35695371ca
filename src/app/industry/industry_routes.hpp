// The industry screen's actions: Rescan (back to the tab it came from, without a note) and the
// forms of the What to make bar, the kinds filter, the build plan and the stock targets, which
// redirect to their tab with the note of what was stored.
#pragma once

#include <memory>

#include "app/server/route_table.hpp"

namespace brelvix::app {

void add_industry_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
