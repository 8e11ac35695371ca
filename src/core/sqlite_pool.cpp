#include "core/sqlite_pool.hpp"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

namespace brelvix::core {
namespace {

// Enough for the pages and jobs that read at once; a burst beyond it closes what it opened.
constexpr size_t MAX_IDLE = 16;

}  // namespace

void PoolReturn::operator()(SQLite::Database* db) const {
  std::unique_ptr<SQLite::Database> owned(db);
  if (pool) pool->give_back(std::move(owned), file);
}

SqlitePool::SqlitePool(std::filesystem::path path, DatabaseOpener open)
    : path_(std::move(path)), open_(std::move(open)) {}

SqlitePool::~SqlitePool() = default;

std::expected<PooledDatabase, std::string> SqlitePool::borrow() {
  std::optional<platform::FileIdentity> before = platform::file_identity(path_);
  std::vector<std::unique_ptr<SQLite::Database>> stale;
  {
    std::lock_guard lock(mutex_);
    if (before != file_) {
      stale.swap(idle_);
      file_ = before;
    }
    if (before && !idle_.empty()) {
      PooledDatabase kept(idle_.back().release(), PoolReturn{this, before});
      idle_.pop_back();
      return kept;
    }
  }
  auto opened = open_(path_);
  if (!opened) return std::unexpected(opened.error());
  // Kept afterwards only when the path named the same file all the while it opened.
  std::optional<platform::FileIdentity> after = platform::file_identity(path_);
  return PooledDatabase(opened->release(), PoolReturn{this, before == after ? after : std::nullopt});
}

void SqlitePool::give_back(std::unique_ptr<SQLite::Database> db, const std::optional<platform::FileIdentity>& file) {
  // Left inside a transaction, it would carry it over to the next borrower.
  if (!file || !sqlite3_get_autocommit(db->getHandle())) return;
  std::lock_guard lock(mutex_);
  if (file != file_ || idle_.size() >= MAX_IDLE) return;
  idle_.push_back(std::move(db));
}

SqlitePool& SqlitePools::at(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  auto& pool = pools_[path];
  if (!pool) pool = std::make_unique<SqlitePool>(path, open_);
  return *pool;
}

}  // namespace brelvix::core
