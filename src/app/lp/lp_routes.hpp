// The LP store's action: Rescan starts the LP scan through the server's starter and goes back
// to the tab it was posted from.
#pragma once

#include <memory>
#include <string_view>

#include "app/server/route_table.hpp"

namespace brelvix::app {

// The tab a rescan goes back to: "offers" for none, "buy", "offers" and "points" as they are,
// the empty word (the page's default) for anything else.
std::string_view lp_rescan_tab(std::string_view tab);

void add_lp_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
