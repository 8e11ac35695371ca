// The C library's text for the last system call's error, which the Linux implementations put
// into their error values.
#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace brelvix::platform {

inline std::string system_error() { return std::strerror(errno); }

}  // namespace brelvix::platform
