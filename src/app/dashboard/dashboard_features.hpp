// Everything the feature libraries add to the dashboard server — their routes, the shell's
// changing notes and their jobs' work — gathered once for both programs.
#pragma once

#include "app/server/server_start.hpp"

namespace brelvix::app {

DashboardFeatures dashboard_features();

}  // namespace brelvix::app
