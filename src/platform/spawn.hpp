// Starting a helper program: its arguments go as an argument list (no shell), its output
// streams to /dev/null and no other descriptor of ours goes along. Either not waited for (and
// reaped when it ends), or fed through its standard input and waited for, within a limit.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// Starts the program with `input` on its standard input, then waits for it to end; true when it
// ended with status 0. One that is still running after `limit` (on the clock seam) is killed and
// reaped, and gives false; so does one that can't start or doesn't take its input.
bool run_with_input(const std::filesystem::path& program, const std::vector<std::string>& args,
                    std::string_view input, std::chrono::milliseconds limit);

// The program's path when `name` is an executable file in a folder of PATH.
std::optional<std::filesystem::path> find_on_path(std::string_view name);

}  // namespace brelvix::platform
