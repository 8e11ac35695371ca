// Connections to a database file kept open from one unit of work to the next: a new connection
// reads the file's whole schema again, and one page is many units of work on many threads. A
// lent connection is the borrower's alone until it drops it; then it waits for the next
// borrower, on any thread. It is closed rather than kept once the file at the path is another
// one (replaced by a rename, or removed and made again), or when it comes back inside a
// transaction. The universe readers and the answer cache lend their connections this way.
#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_identity.hpp"

namespace SQLite {
class Database;
}

namespace brelvix::core {

class SqlitePool;

// Hands a lent connection back to its pool.
struct PoolReturn {
  SqlitePool* pool = nullptr;
  std::optional<platform::FileIdentity> file;  // what it was opened on; none: not to be kept
  void operator()(SQLite::Database* db) const;
};

using PooledDatabase = std::unique_ptr<SQLite::Database, PoolReturn>;

// Opens a new connection to the path; the error is SQLite's.
using DatabaseOpener =
    std::function<std::expected<std::unique_ptr<SQLite::Database>, std::string>(const std::filesystem::path&)>;

class SqlitePool {
 public:
  SqlitePool(std::filesystem::path path, DatabaseOpener open);
  ~SqlitePool();
  SqlitePool(const SqlitePool&) = delete;
  SqlitePool& operator=(const SqlitePool&) = delete;

  // A kept connection to the file as it is now, else a new one.
  std::expected<PooledDatabase, std::string> borrow();

 private:
  friend struct PoolReturn;
  void give_back(std::unique_ptr<SQLite::Database> db, const std::optional<platform::FileIdentity>& file);

  const std::filesystem::path path_;
  const DatabaseOpener open_;
  std::mutex mutex_;
  std::optional<platform::FileIdentity> file_;  // the file the kept connections are on
  std::vector<std::unique_ptr<SQLite::Database>> idle_;
};

// One pool per path, all opening alike. Made once for the process and never destroyed, so that
// a connection handed back while the process ends still finds its pool.
class SqlitePools {
 public:
  explicit SqlitePools(DatabaseOpener open) : open_(std::move(open)) {}
  SqlitePool& at(const std::filesystem::path& path);

 private:
  const DatabaseOpener open_;
  std::mutex mutex_;
  std::map<std::filesystem::path, std::unique_ptr<SqlitePool>> pools_;
};

}  // namespace brelvix::core
