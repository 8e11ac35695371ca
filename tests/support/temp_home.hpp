// A fresh home folder for one test: a temporary directory named by BRELVIX_HOME, with the XDG
// folders pointed inside it, removed with everything in it when the object goes.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "support/scoped_env.hpp"

namespace brelvix::testing {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path data() const { return home() / "data"; }

 private:
  std::filesystem::path root_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// A new empty temporary directory.
std::filesystem::path make_temp_dir(const char* prefix);

}  // namespace brelvix::testing
