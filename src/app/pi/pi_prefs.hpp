// The player's stored planetary-industry choices, as the PI page, the PI scan and the colony
// record read them.
#pragma once

#include "domain/pi/pi_settings.hpp"

namespace brelvix::app {

// The stored `pi` preference, read afresh on every call; never fails.
domain::PiSettings load_pi_settings();

}  // namespace brelvix::app
