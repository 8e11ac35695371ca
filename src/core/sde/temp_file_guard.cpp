#include "core/sde/temp_file_guard.hpp"

namespace brelvix::core {

void TempFileGuard::remove_files() const {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  std::filesystem::path journal = path_;
  journal += "-journal";
  std::filesystem::remove(journal, ignored);
}

}  // namespace brelvix::core
