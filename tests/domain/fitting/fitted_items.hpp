// What the tests of a hull's items fit it with, by the game's type ids: a gun, the ammunition it
// loads and a drone.
#pragma once

#include <cstdint>

namespace brelvix::domain {

inline constexpr int64_t GUN = 2873, AMMO = 21894, DRONE = 2488;

}  // namespace brelvix::domain
