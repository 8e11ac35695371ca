// The gank watch's routes on the dashboard: POST /gankers/apply (the "Sync contacts now"
// button), /gankers/settings and /gankers/never, answered with the JSON action reply the page
// script shows, and GET /gankers/alerts, the live alert box the script reloads.
#pragma once

#include <memory>

#include "app/server/http.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

void add_gank_routes(Router& router, const std::shared_ptr<const ServerState>& state);

// Runs the contact marking, quiet, on the worker pool; a failure offers the EVE access link,
// since the usual cause is a pilot that must sign in again to allow contacts.
HttpResponse gankers_apply_route(const ServerState& state, HttpRequest& request);

// The box as HTML, 200 even when its work fails (then empty).
HttpResponse gankers_alerts_route(const ServerState& state, HttpRequest& request);

}  // namespace brelvix::app
