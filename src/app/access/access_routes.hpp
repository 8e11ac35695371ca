// The dashboard's routes of the EVE access page: saving the sign-in application, switching to
// the shared one, the per-pilot actions, the star-map recheck, and the two `/login` routes
// that show the "Add a character" panel. Blocking work runs on the worker pool; a task that
// fails gives the route's own failure text, never a server error.
#pragma once

#include <memory>

#include "app/access/eve_application.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

// POST /access/setup, /access/shared, /access/pilot, /access/sde; GET and POST /login. The
// feature-route form that the server start takes.
void add_access_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// The same with other services (tests hand in a shared application and a fake star map).
void add_access_routes_using(Router& router, const std::shared_ptr<const ServerState>& state,
                             AccessServices services);

}  // namespace brelvix::app
