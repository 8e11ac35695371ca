// The home's data is this user's alone: in a home folder that is already open to every local
// user and under the usual umask, the data folder, the databases and the logs SQLite keeps
// beside them are private, and what an older version left open is tightened at start.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "core/app_db.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/sde/universe_db.hpp"
#include "core/settings.hpp"
#include "support/fixture_universe.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

// The usual umask for the test, the one before it afterwards.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }

 private:
  mode_t before_;
};

mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class PrivateHome : public ::testing::Test {
 protected:
  PrivateHome() {
    std::filesystem::create_directories(home_.home());
    std::filesystem::permissions(home_.home(), std::filesystem::perms(0755));
  }
  ~PrivateHome() override { config_reload(); }

  Umask umask_{022};
  testing::TempHome home_;
};

TEST_F(PrivateHome, TheDataFolderAndEveryDatabaseWithItsLogsAreThisUsersAlone) {
  config_reload();
  ASSERT_TRUE(pref_put("plex_vault", Json{{"Main", 3}}));  // the app database and its log
  StaticCacheDb cache = open_static_cache();
  ASSERT_TRUE(static_put_many(cache, {{"answer", Json{{"ok", true}}}}));
  ASSERT_TRUE(testing::install_fixture_universe(universe_db_path()));
  auto universe = open_universe_db(home_.data() / "other_universe.db");
  ASSERT_TRUE(universe);

  EXPECT_EQ(mode_of(home_.home()), 0755u) << "the player's own folder is left as it is";
  EXPECT_EQ(mode_of(home_.data()), 0700u);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home_.data())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(mode_of(entry.path()), 0600u) << entry.path();
  }
  for (const char* name : {"brelvix.db", "brelvix.db-wal", "brelvix.db-shm", "static_cache.db", "static_cache.db-wal",
                           "static_cache.db-shm", "universe.db", "other_universe.db"}) {
    EXPECT_TRUE(std::filesystem::exists(home_.data() / name)) << name;
  }
  EXPECT_GE(files, 8u);
}

TEST_F(PrivateHome, WhatAnOlderVersionLeftOpenIsTightenedAtStart) {
  std::filesystem::create_directories(home_.data());
  std::filesystem::permissions(home_.data(), std::filesystem::perms(0755));
  const char* names[] = {"brelvix.db", "brelvix.db-wal", "brelvix.db-shm", "static_cache.db", "universe.db",
                         "universe.db-journal"};
  for (const char* name : names) {
    std::ofstream(home_.data() / name) << "";
    std::filesystem::permissions(home_.data() / name, std::filesystem::perms(0644));
  }
  std::ofstream(home_.data() / "notes.txt") << "not ours to judge";
  std::filesystem::permissions(home_.data() / "notes.txt", std::filesystem::perms(0644));
  config_reload();
  EXPECT_EQ(mode_of(home_.data()), 0700u);
  for (const char* name : names) EXPECT_EQ(mode_of(home_.data() / name), 0600u) << name;
  EXPECT_EQ(mode_of(home_.data() / "notes.txt"), 0644u) << "only the databases and their logs";
}

}  // namespace
}  // namespace brelvix::core
