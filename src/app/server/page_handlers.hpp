// The GET handlers that turn an address into a whole page: the navigation pages and a pilot's
// pages. The body is drawn by the screen renderer on the worker pool; the shell goes round it.
#pragma once

#include <functional>
#include <string>

#include "app/jobs/job_work.hpp"
#include "app/jobs/worker_pool.hpp"
#include "app/screens/screen_renderer.hpp"
#include "app/server/http.hpp"
#include "app/server/shell_page.hpp"

namespace brelvix::app {

using ScreenFunction = std::function<std::string(const ScreenRequest&)>;

// What the page handlers share, built once by the router.
struct ServerState {
  ShellTemplate shell;
  WorkerPool& pool;
  ScreenFunction render_screen;
  // The features' scan starters, for the actions that start a scan.
  ScanStarters scans;
};

// The body from the renderer on the pool; a renderer that throws gives a one-line failure. For
// a HEAD the screen's preference writes are dry runs: asking for a page never stores anything,
// though a GET remembers what the page's own filters chose.
std::string render_screen_async(const ServerState& state, ScreenRequest request, bool head);

HttpResponse handle_nav_page(const ServerState& state, HttpRequest& request);
HttpResponse handle_character_page(const ServerState& state, HttpRequest& request);
HttpResponse handle_character_tab_page(const ServerState& state, HttpRequest& request);

}  // namespace brelvix::app
