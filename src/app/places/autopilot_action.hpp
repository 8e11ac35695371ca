// "Set destination" and "Add waypoint": asks one pilot's game client, through ESI, to set its
// autopilot destination at a place or add the place as a waypoint.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "domain/pilot/pilot_action_result.hpp"

namespace brelvix::app {

// `who` names the pilot to use; none, or one not stored here, takes the online main pilot,
// else the first online one, else the main, else the first.
domain::PilotActionResult set_autopilot_route(int64_t location_id, std::string_view mode, std::optional<int64_t> who);

}  // namespace brelvix::app
