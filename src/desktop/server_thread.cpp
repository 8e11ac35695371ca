/*
 * Runs the server to its end and reports the outcome through the start-up channel; the main thread
 * turns a failure into a sentence with describe_server_failure.
 */
#include "desktop/server_thread.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "app/dashboard/dashboard_features.hpp"
#include "base/text.hpp"

namespace brelvix::desktop {

// The call to serve_dashboard blocks for the server's whole life, so an outcome is sent only once
// serving has ended or failed.
void run_dashboard_server_thread(OutcomeSender sender) {
  auto served = app::serve_dashboard(app::dashboard_features());
  if (served) {
    sender.send(ServerEnded{});
  } else {
    sender.send(ServerFailure{served.error().os_error, served.error().message});
  }
}

std::string describe_server_failure(uint16_t port, const ServerFailure& failure) {
  std::string lower = base::ascii_lower(failure.text);
  // An empty error number equals no value, so the text then decides.
  bool address_in_use = failure.os_error == EADDRINUSE || lower.find("10048") != std::string::npos ||
                        lower.find("address already in use") != std::string::npos;
  if (address_in_use) return fmt::format("port {} is already in use (os error 10048): {}", port, failure.text);
  return fmt::format("dashboard server failed: {}", failure.text);
}

}  // namespace brelvix::desktop
