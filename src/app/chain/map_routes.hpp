// The chain map's form actions: POST /map/import, /map/link, /map/sigs, /map/chain and
// /map/dscan. Each runs its work on the worker pool and redirects back to the map, opened on
// the form's system, with the work's note.
#pragma once

#include <functional>
#include <memory>

#include "app/live/chain_sources.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

void add_map_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// The same over the chain data `sources` gives at each request.
void add_map_routes_using(Router& router, const std::shared_ptr<const ServerState>& state,
                          std::function<ChainSources()> sources);

}  // namespace brelvix::app
