// The parts of the EVE access page that change with the player's data: the pilots table rows
// and the sign-in application block. `render_access_page` puts them together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pilots/character.hpp"

namespace brelvix::app {

// One row per pilot with its status, missing permission groups and forms; a single "No
// characters yet." row when there are none.
std::string render_pilot_rows(const std::vector<core::Character>& pilots);

// The sign-in application as configured now, with its settings form and the star-map line.
// A non-empty `shared_client_id` gives the variant that offers the shared application.
std::string render_application_block(std::string_view shared_client_id);

}  // namespace brelvix::app
