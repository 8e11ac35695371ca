#include "core/sqlite_setup.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace brelvix::core {
namespace {

// Each test runs in a process of its own under ctest, so nothing has opened SQLite before it.
TEST(ConfigureSqlite, TurnsTheMemoryStatisticsOffBeforeTheFirstConnection) {
  if (!configure_sqlite()) GTEST_SKIP() << "SQLite was already in use in this process";
  SQLite::Database db(":memory:", SQLite::OPEN_READWRITE);
  db.exec("CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(100000))");
  sqlite3_int64 used = -1, highest = -1;
  ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &highest, 0), SQLITE_OK);
  EXPECT_EQ(used, 0) << "not counted";
  EXPECT_FALSE(configure_sqlite()) << "too late once a connection is open";
}

}  // namespace
}  // namespace brelvix::core
