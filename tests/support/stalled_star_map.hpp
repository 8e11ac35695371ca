// A static-data host in the middle of a slow download: its pointer names build 3001, and the
// archive sends its first bytes, then nothing more. While it lives, the programs a test starts
// download from it (BRELVIX_STATIC_DATA_URL) with a contact set, so a stop can catch them
// mid-download.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"

namespace brelvix::testing {

class StalledStarMap {
 public:
  StalledStarMap();

  // True once an archive in `folder` holds some of its bytes.
  static bool download_under_way(const std::filesystem::path& folder);
  // The names of what a stopped program left in `folder`.
  static std::vector<std::string> left_in(const std::filesystem::path& folder);

 private:
  FakeService host_;
  ScopedEnv url_;
  ScopedEnv contact_;
};

}  // namespace brelvix::testing
