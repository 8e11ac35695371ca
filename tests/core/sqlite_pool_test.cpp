/*
 * Checks which connection the pool lends. One that was handed back goes to the next borrower,
 * unless its file is no longer the one at the path or it still has a transaction open. The tests
 * mark a connection to recognise it later, count the opener's calls in opened_ and read the file's
 * single row to see which file they reached.
 */
#include "core/sqlite_pool.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "support/sqlite_checks.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

using testing::is_marked;
using testing::mark_connection;

// A pool on a small database whose one row says which file it is.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file(path_, "first"); }

  static void write_file(const std::filesystem::path& path, const std::string& name) {
    SQLite::Database db(path.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE which (name TEXT)");
    db.exec("INSERT INTO which VALUES ('" + name + "')");
  }

  static std::string which(SQLite::Database& db) { return db.execAndGet("SELECT name FROM which").getString(); }

  // Throws instead of asserting, because ASSERT can't be used in a function that returns a value.
  PooledDatabase borrow() {
    auto db = pool_.borrow();
    if (!db) throw std::runtime_error(db.error());
    return std::move(*db);
  }

  testing::TempHome home_;
  std::filesystem::path path_ = home_.root() / "pooled.db";
  int opened_ = 0;
  // Declared last, since it uses path_ and its opener counts in opened_.
  SqlitePool pool_{path_, [this](const std::filesystem::path& path) {
                     ++opened_;
                     return std::expected<std::unique_ptr<SQLite::Database>, std::string>(
                         std::make_unique<SQLite::Database>(path.string(), SQLite::OPEN_READWRITE));
                   }};
};

TEST_F(PoolTest, LendsAConnectionHandedBackToTheNextBorrowerAndANewOneToABorrowerBeside) {
  {
    PooledDatabase first = borrow();
    mark_connection(*first);
  }
  PooledDatabase again = borrow();
  EXPECT_TRUE(is_marked(*again)) << "the connection handed back";
  PooledDatabase beside = borrow();
  EXPECT_FALSE(is_marked(*beside)) << "a connection of its own while the other is lent";
  EXPECT_EQ(opened_, 2);
}

TEST_F(PoolTest, ClosesKeptConnectionsOnceThePathNamesAnotherFile) {
  struct Case {
    const char* what;
    void (*change)(const std::filesystem::path& path);
  };
  const Case cases[] = {
      {"replaced by a rename",
       [](const std::filesystem::path& path) {
         write_file(path.string() + ".new", "second");
         std::filesystem::rename(path.string() + ".new", path);
       }},
      {"removed and made again",
       [](const std::filesystem::path& path) {
         std::filesystem::remove(path);
         write_file(path, "second");
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from a new file moved over path_. Writing to path_ directly would fail in
    // the second case, where the table already exists.
    write_file(home_.root() / "fresh.db", "first");
    std::filesystem::rename(home_.root() / "fresh.db", path_);
    {
      PooledDatabase before = borrow();
      ASSERT_EQ(which(*before), "first") << c.what;
    }
    c.change(path_);
    // The kept connection still holds the old file open, although the path no longer leads to it.
    EXPECT_EQ(testing::held_files(path_).removed, 1) << c.what << ": kept until the next borrower";
    PooledDatabase after = borrow();
    EXPECT_EQ(which(*after), "second") << c.what;
    EXPECT_EQ(testing::held_files(path_).removed, 0) << c.what;
  }
}

TEST_F(PoolTest, ClosesAConnectionHandedBackInsideATransaction) {
  {
    PooledDatabase open_transaction = borrow();
    mark_connection(*open_transaction);
    // Left open on purpose: if this connection were lent again, the next borrower would start
    // inside someone else's transaction.
    open_transaction->exec("BEGIN");
  }
  PooledDatabase next = borrow();
  EXPECT_FALSE(is_marked(*next));
  EXPECT_EQ(opened_, 2);
}

}  // namespace
}  // namespace brelvix::core
