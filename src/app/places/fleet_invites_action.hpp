// "Invite all to fleet": reads every pilot's online state and fleet from ESI, picks the boss
// among them and invites the other online pilots from the boss's login.
#pragma once

#include "domain/pilot/pilot_action_result.hpp"

namespace brelvix::app {

domain::PilotActionResult send_fleet_invites();

}  // namespace brelvix::app
