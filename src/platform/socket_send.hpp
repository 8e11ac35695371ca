// Writing to a connected socket: everything, through interruptions and short writes, and without
// a signal when the peer has gone.
#pragma once

#include <string_view>

namespace brelvix::platform {

// False once the peer has gone or the write failed.
bool send_all(int socket, std::string_view bytes);

}  // namespace brelvix::platform
