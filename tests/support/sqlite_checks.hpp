// Checks for tests of connections kept open between units of work: a mark that only the one
// connection carries, and the descriptors this process holds of a database file.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <SQLiteCpp/Database.h>

namespace brelvix::testing {

// A temporary table is the connection's own: no other connection sees it.
inline void mark_connection(SQLite::Database& db) { db.exec("CREATE TEMP TABLE marked_connection (x)"); }

inline bool is_marked(SQLite::Database& db) {
  return db.execAndGet("SELECT count(*) FROM temp.sqlite_master WHERE name = 'marked_connection'").getInt() == 1;
}

struct HeldFiles {
  int present = 0;  // of the file at the path now
  int removed = 0;  // of a file once at the path, removed or replaced since
};

inline HeldFiles held_files(const std::filesystem::path& path) {
  std::string name = std::filesystem::weakly_canonical(path).string();
  HeldFiles held;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target == name) ++held.present;
    if (target == name + " (deleted)") ++held.removed;
  }
  return held;
}

}  // namespace brelvix::testing
