/*
 * Makes the session token on first use and reads the serving port from the environment;
 * `serve_dashboard` refuses to start on an empty token.
 */
#include "app/server/session.hpp"

#include <cstdlib>


#include "core/log.hpp"
#include "base/text.hpp"
#include "core/secure_random.hpp"

namespace brelvix::app {
namespace {

std::string init_session_token() {
  auto bytes = core::secure_random_bytes(32);
  if (!bytes) {
    core::log("brelvix")->error("no secure random for the session token: {}", bytes.error());
    return {};
  }
  std::string token;
  core::append_hex_bytes(*bytes, token);
  return token;
}

}  // namespace

const std::string& session_token() {
  // The static is set once even when threads race here, and a failure is kept too: an empty token
  // is never tried again.
  static const std::string token = init_session_token();
  return token;
}

uint16_t dashboard_port() {
  const char* value = std::getenv("BRELVIX_PORT");
  if (!value || !base::is_valid_utf8(value)) return DEFAULT_DASHBOARD_PORT;
  auto port = base::parse_unsigned(value, 65535);
  return port ? static_cast<uint16_t>(*port) : DEFAULT_DASHBOARD_PORT;
}

}  // namespace brelvix::app
