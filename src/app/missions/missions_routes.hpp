// The mission helper's two routes: POST /missions/mark stores a Favourite or Skip mark and
// returns to the guide or tab it came from; GET /missions/suggest answers the search box's
// suggestions as {"names": [...]}. Both run their work on the worker pool.
#pragma once

#include <memory>

#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

void add_missions_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
