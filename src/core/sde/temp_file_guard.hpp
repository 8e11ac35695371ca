// Owns a temporary file (the downloaded archive, the database under construction) and deletes
// it, with its SQLite "-journal" companion, when it goes out of scope.
#pragma once

#include <filesystem>

namespace brelvix::core {

class TempFileGuard {
 public:
  explicit TempFileGuard(std::filesystem::path path) : path_(std::move(path)) {}
  TempFileGuard(TempFileGuard&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  TempFileGuard& operator=(TempFileGuard&&) = delete;
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() { remove_files(); }

  const std::filesystem::path& path() const { return path_; }
  // Deletes both files now; errors (a file already gone) are ignored.
  void remove_files() const;

 private:
  std::filesystem::path path_;
};

}  // namespace brelvix::core
