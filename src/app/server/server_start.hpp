// The dashboard server start that both programs run: check the session token, bind the
// loopback port, record the serving process in `server.pid`, then serve until the process
// ends. Returns only when the start fails, with the sentence to show.
#pragma once

#include <expected>
#include <string>

namespace brelvix::app {

std::expected<void, std::string> serve_dashboard();

}  // namespace brelvix::app
