// The console program's entry: picks the command from the first argument, reads that
// command's arguments, runs it, prints its outcome and returns the exit code (0 done,
// 1 failed, 2 usage error). Usage errors are found before anything runs.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace brelvix::cli {

// A command without arguments of its own: serve, stop, chars, scopes, jobs, screens, status.
struct PlainCommand {
  std::string name;
};
struct LoginCommand {
  std::string account;
};
struct SetCommand {
  std::string name;
  std::optional<std::string> account;
  std::optional<std::string> role;
  bool main = false;
};
struct GetCommand {
  std::string who;
  std::string path;
  std::vector<std::pair<std::string, std::string>> params;
  bool one_page = false;
};
struct SdeCommand {
  bool force = false;
};
struct SignCommand {
  std::string version;
  std::string archive;
};
struct KeygenCommand {
  std::string path;
};

using Command = std::variant<PlainCommand, LoginCommand, SetCommand, GetCommand, SdeCommand, SignCommand, KeygenCommand>;

// The lines printed to standard error; the exit code is 2.
struct UsageError {
  std::vector<std::string> lines;
};

// Reads the arguments after the program's own path.
std::expected<Command, UsageError> parse_command_line(std::span<const std::string> args);

int cli_main(int argc, char** argv);

}  // namespace brelvix::cli
