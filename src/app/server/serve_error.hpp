// Why the dashboard server could not start: the sentence to show and, for a failed bind, the
// operating system's error number (a busy port is recognised by it, never by its text).
#pragma once

#include <optional>
#include <string>

namespace brelvix::app {

struct ServeError {
  std::string message;
  std::optional<int> os_error;
};

}  // namespace brelvix::app
