#include "platform/folders.hpp"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace brelvix::platform {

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

}  // namespace brelvix::platform
