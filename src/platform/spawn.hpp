// Starting a helper program without waiting for it: its arguments go as an argument list (no
// shell), its standard streams to /dev/null, no other descriptor of ours, and it is reaped when
// it ends.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace brelvix::platform {

struct SpawnOptions {
  // Empty: this process's working folder.
  std::filesystem::path working_dir{};
  // In a session of its own, so it outlives this program and no terminal signal reaches it.
  bool new_session = false;
};

// `program` without a "/" is looked up in PATH. The error is the system's message.
std::expected<void, std::string> spawn_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const SpawnOptions& options = {});

}  // namespace brelvix::platform
