// The staples tab's actions (adding and removing a staple, back to the tab) and the item-name
// search its add box asks while the player types.
#pragma once

#include <memory>

#include "app/server/route_table.hpp"

namespace brelvix::app {

inline constexpr size_t MARKET_TYPES_LIMIT = 15;

void add_staples_routes(Router& router, const std::shared_ptr<const ServerState>& state);

}  // namespace brelvix::app
