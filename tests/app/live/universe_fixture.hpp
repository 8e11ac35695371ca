// Small universe databases for the live tests, made with the import's own schema and swapped
// in by rename as the import does.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "core/sde/universe_db.hpp"

namespace brelvix::app::testing {

// Writes a fresh database with `build` (none: no build row) and whatever `fill` inserts, then
// renames it over `path`.
inline void write_universe(const std::filesystem::path& path, std::optional<int64_t> build,
                           const std::function<void(SQLite::Database&)>& fill) {
  std::filesystem::path fresh = path.string() + ".new";
  std::filesystem::remove(fresh);
  {
    auto db = core::open_universe_db(fresh);
    ASSERT_TRUE(db) << db.error();
    (*db)->exec("INSERT INTO meta VALUES ('schema', '10')");
    if (build) (*db)->exec("INSERT INTO meta VALUES ('build', '" + std::to_string(*build) + "')");
    fill(**db);
  }
  std::filesystem::rename(fresh, path);
}

// One region and one named system of that region.
inline void one_system(SQLite::Database& db, const std::string& name) {
  db.exec("INSERT INTO regions VALUES (10000002, 'The Forge')");
  SQLite::Statement insert(db, "INSERT INTO systems VALUES (30000142, ?1, 20000020, 10000002, 0.946, NULL)");
  insert.bind(1, name);
  insert.exec();
}

inline void set_modified(const std::filesystem::path& path, std::chrono::system_clock::time_point at) {
  std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(at));
}

}  // namespace brelvix::app::testing
