#include "platform/process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace brelvix::platform {

uint32_t current_process_id() { return static_cast<uint32_t>(::getpid()); }

std::optional<std::filesystem::path> process_executable_path(uint32_t pid) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

std::expected<void, std::string> terminate_process(uint32_t pid) {
  auto target = static_cast<pid_t>(pid);
  if (target <= 0) return std::unexpected(std::string("invalid process id"));
  if (::kill(target, SIGTERM) == 0) return {};
  return std::unexpected(std::string(std::strerror(errno)));
}

}  // namespace brelvix::platform
