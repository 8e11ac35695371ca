// Owns a temporary file (the downloaded archive, the database under construction) and deletes
// it, with its SQLite "-journal" companion, when it goes out of scope or the program is stopped.
#pragma once

#include <filesystem>

#include "platform/stop_removal.hpp"

namespace brelvix::core {

class TempFileGuard {
 public:
  explicit TempFileGuard(std::filesystem::path path);
  TempFileGuard(TempFileGuard&& other) noexcept
      : path_(std::move(other.path_)),
        file_on_stop_(std::move(other.file_on_stop_)),
        journal_on_stop_(std::move(other.journal_on_stop_)) {
    other.path_.clear();
  }
  TempFileGuard& operator=(TempFileGuard&&) = delete;
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() { remove_files(); }

  const std::filesystem::path& path() const { return path_; }
  // Deletes both files now; errors (a file already gone) are ignored.
  void remove_files() const;

 private:
  std::filesystem::path journal_path() const;

  std::filesystem::path path_;
  platform::StopRemoval file_on_stop_;
  platform::StopRemoval journal_on_stop_;
};

}  // namespace brelvix::core
