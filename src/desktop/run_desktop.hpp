// The desktop program's start-up: log file, one copy per session, the dashboard server on its
// own thread, the wait for it, then the window until it is closed.
#pragma once

#include <expected>
#include <string>

namespace brelvix::desktop {

// The exit code (0: the window was closed, or a first copy was shown), or the sentence that
// ended start-up.
std::expected<int, std::string> run_desktop();

}  // namespace brelvix::desktop
