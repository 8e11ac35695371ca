// Two process-wide facts of the dashboard: the session token that every request must carry,
// made once per process from secure random bytes, and the serving port.
#pragma once

#include <cstdint>
#include <string>

namespace brelvix::app {

inline constexpr uint16_t DEFAULT_DASHBOARD_PORT = 8770;

// 64 lowercase hex digits; the empty text, which matches nothing, when the generator failed.
const std::string& session_token();

// BRELVIX_PORT as an unsigned 16-bit decimal with an optional "+", else 8770. Read each call.
uint16_t dashboard_port();

}  // namespace brelvix::app
