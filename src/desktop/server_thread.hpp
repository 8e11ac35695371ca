// The dashboard server on a thread of its own, and the sentence start-up gives when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/startup_channel.hpp"

namespace brelvix::desktop {

// Thread body: serves the dashboard and sends how that ended, exactly once.
void run_dashboard_server_thread(OutcomeSender sender);

// A busy port (EADDRINUSE, or a text that says so) has its own sentence.
std::string describe_server_failure(uint16_t port, const ServerFailure& failure);

}  // namespace brelvix::desktop
