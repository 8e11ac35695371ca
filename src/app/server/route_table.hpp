// Everything the dashboard answers: every method and path with its handler, behind the guard.
#pragma once

#include "app/jobs/worker_pool.hpp"
#include "app/server/page_handlers.hpp"
#include "app/server/router.hpp"
#include "app/server/shell_page.hpp"

namespace brelvix::app {

// What the handlers work with; the defaults are the real ones.
struct ServerServices {
  WorkerPool& pool;
  ShellSources shell = default_shell_sources();
  // Empty: the screen renderer, with the pilots of `shell`.
  ScreenFunction render_screen = {};
};

// Checks the shell template once; a template that doesn't render is a defect of the build.
Router build_router(ServerServices services);

}  // namespace brelvix::app
