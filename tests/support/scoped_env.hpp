// Sets (or removes, with nullptr) one environment variable for the life of the object.
#pragma once

#include <optional>
#include <string>

namespace brelvix::testing {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

}  // namespace brelvix::testing
