// The port the desktop tests' dashboard listens on, as the URLs and messages they expect spell it.
#pragma once

#include <cstdint>

namespace brelvix::desktop {

inline constexpr uint16_t DASHBOARD_PORT = 8770;

}  // namespace brelvix::desktop
