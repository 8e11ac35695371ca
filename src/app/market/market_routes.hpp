// The Flip finder's actions: marking a row ordered or re-priced (JSON replies for the page
// script), rescanning, and switching the trade hub (redirects back to the tab). The other
// features' scans are started through the server's scan starters; the flip scan is this
// feature's own.
#pragma once

#include <memory>

#include "app/server/route_table.hpp"

namespace brelvix::app {

void add_market_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
