/*
 * Starts the dashboard server, builds the address it is opened at and stops a running one.
 * Stopping goes through server.pid in the data folder: the number is read, the executable behind
 * it is checked, and only then is the process ended. The pid file is removed on each of these
 * paths, and finding no server to stop counts as success.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/server/session.hpp"
#include "base/text.hpp"
#include "cli/commands.hpp"
#include "core/config.hpp"
#include "platform/process.hpp"

namespace brelvix::cli {
namespace {

// A file that is missing, not UTF-8, not a number or out of range gives nullopt, which cli_stop
// treats as no server running.
std::optional<uint32_t> read_pid_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  if (!base::is_valid_utf8(content)) return std::nullopt;
  auto pid = base::parse_unsigned(base::trim(content), UINT32_MAX);
  // On POSIX systems a signal to pid 0 goes to the caller's own process group, so 0 is never
  // passed on.
  if (!pid || *pid == 0) return std::nullopt;
  return static_cast<uint32_t>(*pid);
}

// Only our own programs are ended: a pid file can outlive its server, and the number may
// since name any other process, even one that merely runs from a folder called brelvix.
bool is_dashboard_program(const std::filesystem::path& exe) {
  std::string name = exe.filename().string();
  constexpr std::string_view deleted = " (deleted)";
  // Linux adds this suffix to the path of a running program whose file was removed or replaced;
  // without the cut such a server would not be recognised.
  if (name.ends_with(deleted)) name.resize(name.size() - deleted.size());
  return name == "brelvix" || name == "Brelvix";
}

// The error_code overload reports a failure without throwing, and a file that is already gone is
// no error.
void remove_quietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

std::string cli_dashboard_url() {
  return fmt::format("http://127.0.0.1:{}/?k={}", app::dashboard_port(), app::session_token());
}

int cli_serve(std::ostream& out, std::ostream& err) {
  // The address is printed from the callback, so the port and token are read when serve_dashboard
  // calls back, not before it starts.
  auto served = app::serve_dashboard(app::dashboard_features(), [&out] {
    out << "Open this address in your browser:\n" << cli_dashboard_url() << "\n" << std::flush;
  });
  if (!served) {
    err << "Brelvix server failed: " << served.error().message << "\n";
    return 1;
  }
  return 0;
}

int cli_stop(std::ostream& out, std::ostream& err) {
  auto pid_path = core::config_read()->data_dir / "server.pid";
  auto pid = read_pid_file(pid_path);
  if (!pid) {
    remove_quietly(pid_path);
    out << "Dashboard was not running.\n";
    return 0;
  }
  auto exe = platform::process_executable_path(*pid);
  if (!exe || !is_dashboard_program(*exe)) {
    remove_quietly(pid_path);
    out << "Dashboard was not running (stale pid file removed).\n";
    return 0;
  }
  auto ended = platform::terminate_process(*pid);
  remove_quietly(pid_path);
  if (!ended) {
    err << fmt::format("Couldn't stop pid {}.\n", *pid);
    return 1;
  }
  out << fmt::format("Stopped dashboard (pid {}).\n", *pid);
  return 0;
}

}  // namespace brelvix::cli
