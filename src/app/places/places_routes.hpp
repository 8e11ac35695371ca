// The actions that act in the game and on the places: the launcher and Play, fleet
// invitations, autopilot destinations and waypoints, saving and removing places, and whose
// client the places' buttons drive.
#pragma once

#include <memory>

#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"

namespace brelvix::app {

void add_places_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
