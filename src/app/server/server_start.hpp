// The dashboard server start that both programs run: check the session token, bind the
// loopback port, record the serving process in `server.pid`, then serve until the process
// ends. Returns only when the start fails, with the sentence to show.
#pragma once

#include <expected>
#include <string>
#include <vector>

#include "app/server/route_table.hpp"

namespace brelvix::app {

// `features` register the feature libraries' routes.
std::expected<void, std::string> serve_dashboard(std::vector<FeatureRoutes> features = {});

}  // namespace brelvix::app
