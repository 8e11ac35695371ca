// Keeps one connection open to the file a database opener used last. Units of work open and
// drop their own connections, so without one that stays most drops would be the process's
// last, and SQLite checkpoints the whole log and syncs the file at every last close.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/file_identity.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::core {

class SqliteFileKeeper {
 public:
  SqliteFileKeeper();
  ~SqliteFileKeeper();
  SqliteFileKeeper(const SqliteFileKeeper&) = delete;
  SqliteFileKeeper& operator=(const SqliteFileKeeper&) = delete;

  // Keeps `path` open in place of the file kept so far, or of the file once at the path; a
  // file that can't be opened only costs speed.
  void keep_open(const std::filesystem::path& path);

 private:
  std::mutex mutex_;
  std::filesystem::path kept_path_;
  std::optional<platform::FileIdentity> kept_file_;
  std::unique_ptr<SQLite::Database> kept_;
};

}  // namespace brelvix::core
