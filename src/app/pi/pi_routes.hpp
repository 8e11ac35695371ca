// The PI screen's actions: Rescan and the four settings forms, each back to /pi.
#pragma once

#include <memory>

#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

void add_pi_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
