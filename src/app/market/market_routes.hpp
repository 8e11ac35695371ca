// The Flip finder's actions: marking a row ordered or re-priced (JSON replies for the page
// script), rescanning, and switching the trade hub (redirects back to the tab).
#pragma once

#include <memory>

#include "app/jobs/job_work.hpp"
#include "app/server/route_table.hpp"

namespace brelvix::app {

void add_market_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// The same with the other features' scans from `scans` (the flip scan is this feature's own).
void add_market_routes_using(Router& router, const std::shared_ptr<const ServerState>& state, ScanStarters scans);

}  // namespace brelvix::app
