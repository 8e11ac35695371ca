#include "desktop/server_thread.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "app/dashboard/dashboard_features.hpp"
#include "base/text.hpp"

namespace brelvix::desktop {

void run_dashboard_server_thread(OutcomeSender sender) {
  auto served = app::serve_dashboard(app::dashboard_features());
  if (served) {
    sender.send(ServerEnded{});
  } else {
    sender.send(server_failure_from_text(served.error()));
  }
}

ServerFailure server_failure_from_text(std::string_view text) {
  ServerFailure failure{std::nullopt, std::string(text)};
  constexpr std::string_view marker = "(os error ";
  auto at = text.rfind(marker);
  if (at != std::string_view::npos && text.ends_with(")")) {
    auto digits = text.substr(at + marker.size(), text.size() - at - marker.size() - 1);
    if (auto number = base::parse_unsigned(digits, INT32_MAX)) failure.os_error = static_cast<int>(*number);
  }
  return failure;
}

std::string describe_server_failure(uint16_t port, const ServerFailure& failure) {
  std::string lower = base::ascii_lower(failure.text);
  bool address_in_use = failure.os_error == EADDRINUSE || lower.find("10048") != std::string::npos ||
                        lower.find("address already in use") != std::string::npos;
  if (address_in_use) return fmt::format("port {} is already in use (os error 10048): {}", port, failure.text);
  return fmt::format("dashboard server failed: {}", failure.text);
}

}  // namespace brelvix::desktop
