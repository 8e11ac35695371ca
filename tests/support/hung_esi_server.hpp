// The real `brelvix serve` on the seeded pilots' signed-in home while ESI hangs: every outside
// service is the loopback fake but ESI, which accepts connections and never answers. For the
// tests and the benchmark of what the server still answers then.
#pragma once

#include <memory>
#include <vector>

#include "support/loopback_home.hpp"
#include "support/raw_http.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/silent_service.hpp"

namespace brelvix::testing {

class HungEsiServer {
 public:
  HungEsiServer();

  uint16_t port() const { return server_->port(); }
  const std::string& token() const { return server_->token(); }

  // Sends `count` GETs of the fleet overview, which reads every pilot from ESI, each on its own
  // connection, and waits (two minutes at most) until ESI holds a connection for each.
  std::vector<std::unique_ptr<RawConnection>> start_waiting(size_t count);
  // ESI goes away: every connection it holds ends and new ones are refused.
  void stop_esi() { esi_.stop(); }
  // Connections ESI has accepted so far.
  size_t esi_connections() const { return esi_.accepted(); }

 private:
  LoopbackHome loopback_;
  ScopedEnv client_id_{"EVE_CLIENT_ID", "fixture-client"};
  SilentService esi_;
  std::unique_ptr<ScopedEnv> esi_url_;
  std::unique_ptr<ServeProcess> server_;
};

}  // namespace brelvix::testing
