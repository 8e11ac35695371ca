// Everything the dashboard answers: every method and path with its handler, behind the guard.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/jobs/worker_pool.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"
#include "app/server/shell_page.hpp"

namespace brelvix::app {

// Registers one feature's routes; the feature libraries build on this one, so the program
// that starts the server hands them in.
using FeatureRoutes = std::function<void(Router& router, const std::shared_ptr<const ServerState>& state)>;

// What the handlers work with; the defaults are the real ones.
struct ServerServices {
  WorkerPool& pool;
  ShellSources shell = {};
  // Empty: the screen renderer, with the pilots of `shell` and the `screens` and `pilot_tabs`
  // below.
  ScreenFunction render_screen = {};
  std::vector<FeatureScreen> screens = {};
  std::vector<FeaturePilotTab> pilot_tabs = {};
  // Added after the pilot pages, in this order.
  std::vector<FeatureRoutes> features = {};
  ScanStarters scans = {};
};

// Checks the shell template once; a template that doesn't render is a defect of the build.
Router build_router(ServerServices services);

}  // namespace brelvix::app
