#include "core/sqlite_keeper.hpp"

#include <SQLiteCpp/SQLiteCpp.h>

namespace brelvix::core {

SqliteFileKeeper::SqliteFileKeeper() = default;
SqliteFileKeeper::~SqliteFileKeeper() = default;

void SqliteFileKeeper::keep_open(const std::filesystem::path& path) {
  std::optional<platform::FileIdentity> file = platform::file_identity(path);
  std::lock_guard lock(mutex_);
  // A file removed or replaced since is let go of, not kept open.
  if (kept_ && kept_path_ == path && kept_file_ == file) return;
  kept_.reset();
  try {
    kept_ = std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
    // A connection counts as open on the log only once it has read through it.
    (void)kept_->execAndGet("PRAGMA user_version");
    kept_path_ = path;
    kept_file_ = file;
  } catch (const SQLite::Exception&) {
    kept_.reset();
  }
}

}  // namespace brelvix::core
