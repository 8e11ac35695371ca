// Which process listens on a loopback TCP port: start-up only talks to a port that its own
// server holds, and names the other program when it is someone else's.
#pragma once

#include <cstdint>
#include <optional>

namespace brelvix::platform {

// The process that listens on the port over IPv4 on 127.0.0.1 or 0.0.0.0; none when nobody
// does, or when the listener's owner can't be seen (another user's process).
std::optional<uint32_t> find_listening_pid(uint16_t port);

}  // namespace brelvix::platform
