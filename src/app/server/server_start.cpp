#include "app/server/server_start.hpp"

#include <fmt/format.h>

#include "app/jobs/job_scheduler.hpp"
#include "app/jobs/job_work.hpp"
#include "app/jobs/star_map_refresh.hpp"
#include "app/jobs/worker_pool.hpp"
#include "app/server/http_transport.hpp"
#include "app/server/job_table.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "core/sde/star_map_update.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"

namespace brelvix::app {
namespace {

// Page bodies, actions, the fifteen jobs and the star-map check share the pool; it has a thread
// for each of the transport's handlers besides the jobs, so that every waiting request can have
// its blocking work running while every job runs.
constexpr size_t BLOCKING_THREADS = MAX_HANDLER_THREADS + JOB_TABLE.size() + 1;

std::vector<ScheduledJob> scheduled_jobs() {
  std::vector<ScheduledJob> jobs;
  for (size_t i = 0; i < JOB_TABLE.size(); ++i) {
    jobs.push_back({JOB_TABLE[i].id, std::chrono::seconds(JOB_TABLE[i].every_secs),
                    std::chrono::seconds(first_run_delay_secs(i))});
  }
  return jobs;
}

}  // namespace

void start_features(const DashboardFeatures& features) {
  for (const auto& start : features.on_start) start(features.work);
  StarMapSource star_map = default_star_map_source();
  core::install_star_map_refresh([star_map, scans = features.work.scans](bool force, std::string_view failure_note) {
    refresh_star_map(force, failure_note, star_map, scans);
  });
}

std::expected<void, ServeError> serve_dashboard(DashboardFeatures features, const std::function<void()>& on_bound) {
  if (session_token().empty()) {
    return std::unexpected(
        ServeError{"Windows couldn't provide a secure random session token; refusing to serve.", std::nullopt});
  }
  WorkerPool pool(BLOCKING_THREADS);
  Router router = build_router({.pool = pool,
                                .shell = features.shell,
                                .screens = features.screens,
                                .pilot_tabs = features.pilot_tabs,
                                .features = features.routes,
                                .scans = features.work.scans});
  HttpTransport transport(router);
  uint16_t port = dashboard_port();
  // Bind before anything else changes: a second start on a busy port must leave the running
  // server's pid file alone, or `stop` could no longer find that server.
  if (auto bound = transport.bind(port); !bound) return std::unexpected(bound.error());
  if (on_bound) on_bound();
  core::log("brelvix")->info("Brelvix listening on http://127.0.0.1:{}/", port);
  auto pid_path = core::config_read()->data_dir / "server.pid";
  // A pid file that can't be written only costs `stop`; serving goes on.
  (void)platform::replace_file(pid_path, std::to_string(platform::current_process_id()), 0600);
  start_features(features);
  pool.post(core::run_star_map_check_task);
  const JobWork& work = features.work;
  JobScheduler scheduler(scheduled_jobs(), pool, [&work](std::string_view id) { run_background_job(id, work); });
  transport.serve();
  return {};
}

}  // namespace brelvix::app
