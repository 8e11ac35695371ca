#include "app/server/server_start.hpp"

#include <fmt/format.h>

#include "app/server/http_transport.hpp"
#include "app/server/route_table.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "core/log.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process.hpp"

namespace brelvix::app {

std::expected<void, std::string> serve_dashboard() {
  if (session_token().empty()) {
    return std::unexpected(std::string("Windows couldn't provide a secure random session token; refusing to serve."));
  }
  Router router = build_router();
  HttpTransport transport(router);
  uint16_t port = dashboard_port();
  // Bind before anything else changes: a second start on a busy port must leave the running
  // server's pid file alone, or `stop` could no longer find that server.
  if (auto bound = transport.bind(port); !bound) return std::unexpected(bound.error());
  core::log("brelvix")->info("Brelvix listening on http://127.0.0.1:{}/", port);
  auto pid_path = core::config_read()->data_dir / "server.pid";
  // A pid file that can't be written only costs `stop`; serving goes on.
  (void)platform::replace_file(pid_path, std::to_string(platform::current_process_id()), 0600);
  transport.serve();
  return {};
}

}  // namespace brelvix::app
