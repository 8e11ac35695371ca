// POST /finances/sync and /mining/sync (back to their screen with the run's note) and POST
// /plex/vault (back to PLEX invest, or 400 with the store's text).
#pragma once

#include <memory>

#include "app/server/route_table.hpp"

namespace brelvix::app {

void add_finance_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
