// The player's home, guessed for the watched area when no center is set.
#pragma once

#include <cstdint>
#include <optional>

namespace brelvix::app {

// The industry home's system when an industry home is set; else the system of the NPC station
// of the newest manufacturing job. None when neither is known.
std::optional<int64_t> gank_guess_home_system();

}  // namespace brelvix::app
