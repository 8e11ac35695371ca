/*
 * Forms the journal's path by appending to the file's full name, and deletes both files.
 */
#include "core/sde/temp_file_guard.hpp"

namespace brelvix::core {

TempFileGuard::TempFileGuard(std::filesystem::path path)
    : path_(std::move(path)), file_on_stop_(path_), journal_on_stop_(journal_path()) {}

std::filesystem::path TempFileGuard::journal_path() const {
  std::filesystem::path journal = path_;
  journal += "-journal";
  return journal;
}

void TempFileGuard::remove_files() const {
  // A moved-from guard has an empty path; going on would delete a file called "-journal" in the
  // working directory.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  std::filesystem::remove(journal_path(), ignored);
}

}  // namespace brelvix::core
