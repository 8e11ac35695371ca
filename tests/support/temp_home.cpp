/*
 * Creates unique temporary folders, and points a test's home and XDG variables into one of them
 * for as long as a TempHome lives.
 */
#include "support/temp_home.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace brelvix::testing {

std::filesystem::path make_temp_dir(const char* prefix) {
  // mkdtemp replaces the six X characters in place, so the string must be writable and afterwards
  // holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

TempHome::TempHome() : root_(make_temp_dir("brelvix-test-")) {
  auto set = [&](const char* name, const std::filesystem::path& value) {
    env_.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
  };
  set("BRELVIX_HOME", home());
  set("XDG_CONFIG_HOME", root_ / "config");
  set("XDG_DATA_HOME", root_ / "share");
  set("XDG_RUNTIME_DIR", root_ / "run");
  set("HOME", root_);
  std::filesystem::create_directories(root_ / "run");
}

TempHome::~TempHome() {
  // The variables go first, so none of them still names the folder while it is deleted.
  env_.clear();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

}  // namespace brelvix::testing
