#include "platform/folders.hpp"

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace brelvix::platform {
namespace {

constexpr std::string_view DOCUMENTS_KEY = "XDG_DOCUMENTS_DIR";

// A user-dirs value: "$HOME/Documents" or "/absolute/path", quoted as the tool writes it; none
// for any other form.
std::optional<std::filesystem::path> user_dir_value(std::string_view value, const std::filesystem::path& home) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  for (std::string_view variable : {"${HOME}", "$HOME"}) {
    if (value.starts_with(variable)) {
      std::string_view rest = value.substr(variable.size());
      if (!rest.empty() && rest.front() != '/') return std::nullopt;
      return home.string() + std::string(rest);
    }
  }
  if (!value.starts_with('/')) return std::nullopt;
  return std::filesystem::path(value);
}

// The Documents entry of the user-dirs file; like the shell that reads it, the last one wins.
std::optional<std::filesystem::path> configured_documents(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path dir = config && *config ? std::filesystem::path(config) : home / ".config";
  std::ifstream file(dir / "user-dirs.dirs");
  std::optional<std::filesystem::path> found;
  for (std::string line; std::getline(file, line);) {
    std::string_view text = line;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (!text.starts_with(DOCUMENTS_KEY)) continue;
    text.remove_prefix(DOCUMENTS_KEY.size());
    if (!text.starts_with('=')) continue;
    found = user_dir_value(text.substr(1), home);
  }
  if (found) return found;
  if (const char* variable = std::getenv(DOCUMENTS_KEY.data()); variable && *variable) {
    return user_dir_value(variable, home);
  }
  return std::nullopt;
}

bool same_folder(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.lexically_normal() / "" == b.lexically_normal() / "";
}

}  // namespace

std::filesystem::path user_home_dir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

std::filesystem::path local_app_data_dir() {
  if (const char* local = std::getenv("LOCALAPPDATA")) return local;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return xdg;
  return user_home_dir() / ".local" / "share";
}

std::optional<std::filesystem::path> documents_dir() {
  std::filesystem::path home = user_home_dir();
  if (home.empty()) return std::nullopt;
  // The tool answers the home folder itself when nothing is set, so that means nothing is set.
  if (auto configured = configured_documents(home); configured && !same_folder(*configured, home)) {
    return configured;
  }
  return home / "Documents";
}

}  // namespace brelvix::platform
