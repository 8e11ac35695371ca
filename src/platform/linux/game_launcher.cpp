/*
 * Finds the launcher program under the local data folder, tells whether it is running and starts
 * it. The folder with the highest version supplies the program, and one lying directly in the
 * launcher folder is the fallback. start_game_launcher ties these steps together; whether the
 * launcher already runs changes only the message it returns.
 */
#include "platform/game_launcher.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/text.hpp"
#include "platform/folders.hpp"
#include "platform/spawn.hpp"

namespace brelvix::platform {
namespace {

// A file under /proc; empty when it can't be read. Plain reads: a process that ends while it
// is read makes read() fail, which a stream would turn into an exception.
std::string read_small_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  // Files under /proc report a size of zero, so this reads until nothing more comes. An error
  // midway ends the loop and keeps the text read so far.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

// Windows programs under a compatibility layer carry a Windows path in their first argument.
std::string_view last_path_part(std::string_view path) {
  auto cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool names_launcher(std::string_view name) { return base::ascii_lower(name) == GAME_LAUNCHER_PROGRAM; }

}  // namespace

std::filesystem::path game_launcher_path() { return local_app_data_dir() / "eve-online"; }

// Turns each run of digits into one number: "app-1.10.2" gives {1, 10, 2}, which ranks above the
// {1, 9, 8} of "app-1.9.8", where text order would put it below. A run that can't be parsed is
// left out, and a name without digits gives an empty list, the lowest of all.
std::vector<uint64_t> launcher_version(std::string_view folder_name) {
  std::vector<uint64_t> version;
  size_t i = 0;
  while (i < folder_name.size()) {
    if (!is_digit(folder_name[i])) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < folder_name.size() && is_digit(folder_name[i])) ++i;
    if (auto number = base::parse_unsigned(folder_name.substr(start, i - start), UINT64_MAX)) version.push_back(*number);
  }
  return version;
}

std::optional<std::filesystem::path> find_game_launcher(const std::filesystem::path& launcher_dir) {
  std::optional<std::filesystem::path> best;
  std::vector<uint64_t> best_version;
  std::error_code error;
  // The error_code forms report instead of throwing: a missing folder skips the loop, and an error
  // midway ends it with the best found so far.
  for (std::filesystem::directory_iterator it(launcher_dir, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().native();
    if (!name.starts_with("app-") || !base::is_valid_utf8(name)) continue;
    std::error_code entry_error;
    if (!std::filesystem::is_directory(it->path(), entry_error)) continue;
    auto program = it->path() / GAME_LAUNCHER_PROGRAM;
    if (!std::filesystem::is_regular_file(program, entry_error)) continue;
    auto version = launcher_version(name);
    // On a tie, as between "app-1.2" and "app-1.02", the entry listed later wins.
    if (!best || version >= best_version) {
      best = program;
      best_version = std::move(version);
    }
  }
  if (best) return best;
  auto direct = launcher_dir / GAME_LAUNCHER_PROGRAM;
  if (std::filesystem::is_regular_file(direct, error)) return direct;
  return std::nullopt;
}

bool game_launcher_running() {
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    // Processes are the entries whose names are numbers.
    if (!base::parse_unsigned(it->path().filename().native(), UINT32_MAX)) continue;
    // The kernel cuts comm to 15 characters, so a longer name can match only through the command
    // line.
    std::string comm = read_small_file(it->path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    std::string cmdline = read_small_file(it->path() / "cmdline");
    // Zero bytes separate the arguments, so reading this as a C string stops after the first.
    std::string_view first_argument(cmdline.c_str());
    if (names_launcher(comm) || names_launcher(last_path_part(first_argument))) return true;
  }
  return false;
}

std::expected<std::string, std::string> start_game_launcher() {
  auto launcher_dir = game_launcher_path();
  auto program = find_game_launcher(launcher_dir);
  if (!program) return std::unexpected(fmt::format("EVE launcher not found under {}", launcher_dir.string()));
  // Asked before the start, or the new process could itself be taken for one already running.
  bool running = game_launcher_running();
  if (!program->has_parent_path()) return std::unexpected(std::string("launcher path has no parent directory"));
  // Started even when it runs: the launcher answers a second start by coming to the front.
  auto started = spawn_detached(*program, {std::string(GAME_LAUNCHER_SWITCH)},
                                SpawnOptions{.working_dir = program->parent_path(), .new_session = true});
  if (!started) return std::unexpected("failed to start launcher: " + started.error());
  return running ? std::string("Launcher brought to the front.") : std::string("Launcher starting\u2026");
}

}  // namespace brelvix::platform
