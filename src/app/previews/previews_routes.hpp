// The previews page's actions: its settings form, a preview shown or hidden, the pilots'
// order, lining up on a screen, forgetting positions, bringing a pilot's client to the front
// and opening a pilot's page from a preview's menu.
#pragma once

#include <memory>

#include "app/server/route_table.hpp"

namespace brelvix::app {

void add_previews_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
