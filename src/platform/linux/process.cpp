#include "platform/process.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace brelvix::platform {

uint32_t current_process_id() { return static_cast<uint32_t>(::getpid()); }

std::optional<std::filesystem::path> process_executable_path(uint32_t pid) {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

namespace {

constexpr std::string_view WINE_LOADERS[] = {"wine", "wine64", "wine-preloader", "wine64-preloader"};

std::optional<std::string> read_proc_file(uint32_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool is_wine_loader(std::string_view name) {
  return std::ranges::find(WINE_LOADERS, name) != std::end(WINE_LOADERS);
}

std::string_view last_path_part(std::string_view path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<uint64_t> process_start_time(uint32_t pid) {
  auto stat = read_proc_file(pid, "stat");
  if (!stat) return std::nullopt;
  // The command name in parentheses may hold blanks and parentheses: fields count after
  // the last ")"; the start time is field 22, the 20th after it.
  size_t close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(*stat).substr(close + 1);
  for (int field = 3; field <= 22; ++field) {
    size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    rest = rest.substr(begin);
    size_t end = rest.find(' ');
    std::string_view value = rest.substr(0, end);
    if (field == 22) {
      uint64_t ticks = 0;
      for (char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        ticks = ticks * 10 + static_cast<uint64_t>(c - '0');
      }
      return ticks;
    }
    if (end == std::string_view::npos) return std::nullopt;
    rest = rest.substr(end);
  }
  return std::nullopt;
}

std::string image_name_from_cmdline(std::string_view executable_name, std::string_view cmdline) {
  if (!is_wine_loader(executable_name)) return std::string(executable_name);
  std::string_view first = cmdline.substr(0, cmdline.find('\0'));
  return std::string(last_path_part(first));
}

std::optional<std::string> process_image_name(uint32_t pid) {
  auto executable = process_executable_path(pid);
  if (!executable) return std::nullopt;
  std::string name = executable->filename().string();
  if (!is_wine_loader(name)) return name;
  auto cmdline = read_proc_file(pid, "cmdline");
  if (!cmdline) return std::nullopt;
  return image_name_from_cmdline(name, *cmdline);
}

std::expected<void, std::string> terminate_process(uint32_t pid) {
  auto target = static_cast<pid_t>(pid);
  if (target <= 0) return std::unexpected(std::string("invalid process id"));
  if (::kill(target, SIGTERM) == 0) return {};
  return std::unexpected(std::string(std::strerror(errno)));
}

}  // namespace brelvix::platform
