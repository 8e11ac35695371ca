// The dashboard server start that both programs run: check the session token, bind the
// loopback port, record the serving process in `server.pid`, then serve until the process
// ends. Returns only when the start fails, with the sentence to show.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "app/jobs/job_work.hpp"
#include "app/server/route_table.hpp"
#include "app/server/serve_error.hpp"
#include "app/server/shell_page.hpp"

namespace brelvix::app {

// What the feature libraries add to the server: they build on it, so the program that starts
// the server hands them in (see `dashboard_features`).
struct DashboardFeatures {
  std::vector<FeatureRoutes> routes;
  std::vector<FeatureScreen> screens;
  std::vector<FeaturePilotTab> pilot_tabs;
  // Run once the port is bound, before serving: the features' hooks into core, given the
  // finished job work (its scan starters are the ones every caller must start).
  std::vector<std::function<void(const JobWork&)>> on_start;
  ShellSources shell = default_shell_sources();
  JobWork work = default_job_work();
};

// `on_bound` runs once the port is bound, before serving: the moment to tell the address,
// which leads nowhere when the bind fails.
std::expected<void, ServeError> serve_dashboard(DashboardFeatures features = {},
                                                const std::function<void()>& on_bound = {});

// The start-up after the bind: runs the features' start hooks and installs the star-map
// refresh that starts the features' scans when a map arrives.
void start_features(const DashboardFeatures& features);

}  // namespace brelvix::app
