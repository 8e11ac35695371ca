/*
 * Checks the settings store, which keeps a JSON document as text under each key of the application
 * database. Writes are compared with the raw stored text, and reads with what pref_get makes of
 * missing or broken rows. Updates pass the current document to a callback and store what it
 * returns, so a refusal, a failed open or a second thread must not lose data.
 */
#include "core/settings.hpp"

#include <thread>

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include "core/app_db.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace brelvix::core {
namespace {

struct Prefs : ::testing::Test {
  testing::TempHome home;
  void SetUp() override { config_reload(); }
};

TEST_F(Prefs, RoundTripsCompactJsonWithMembersInByteOrder) {
  ASSERT_TRUE(pref_put("k", Json::parse(R"({"b": 1, "a": [1.5, "x"], "B": null, "é": true})")));
  // A connection of its own shows the stored text, which pref_get would hide by parsing it.
  SQLite::Database db(app_db_path().string(), SQLite::OPEN_READONLY);
  // Byte order puts "B" (0x42) before "a" (0x61), and "é" last because its UTF-8 form starts with
  // 0xC3.
  EXPECT_EQ(db.execAndGet("SELECT value FROM settings WHERE key = 'k'").getString(),
            R"({"B":null,"a":[1.5,"x"],"b":1,"é":true})");
  EXPECT_EQ(pref_get("k")["a"][0], 1.5);
  ASSERT_TRUE(pref_put("n", nullptr));
  EXPECT_EQ(db.execAndGet("SELECT value FROM settings WHERE key = 'n'").getString(), "null");
}

TEST_F(Prefs, MissingBrokenOrUnreadableValuesReadAsNull) {
  EXPECT_TRUE(pref_get("missing").is_null());
  {
    auto db = open_app_db(app_db_path());
    ASSERT_TRUE(db);
    db->exec("INSERT INTO settings VALUES ('bad', '{not json')");
  }
  EXPECT_TRUE(pref_get("bad").is_null());
  // The read itself succeeds and the optional inside is empty. A database that can't be opened
  // gives an error instead, as checked below.
  EXPECT_FALSE(settings_get_json(app_db_path(), "bad").value().has_value());
  // A folder where the database file should be: the open fails, the read is still null.
  std::filesystem::create_directories(home.root() / "dir.db");
  EXPECT_FALSE(settings_get_json(home.root() / "dir.db", "k"));
}

TEST_F(Prefs, UpdateStopsOnARefusalOrAFailedReadAndKeepsTheDocument) {
  ASSERT_TRUE(pref_put("doc", Json{{"a", 1}}));
  auto refused = pref_update("doc", [](const Json&) -> std::expected<Json, std::string> {
    return std::unexpected(std::string("no"));
  });
  EXPECT_EQ(refused.error(), "no");
  EXPECT_EQ(pref_get("doc"), (Json{{"a", 1}}));

  // A database that can't be opened is an error, never an empty document written back.
  std::filesystem::create_directories(home.root() / "dir.db");
  bool called = false;
  auto failed = pref_update_at(home.root() / "dir.db", "doc", [&](const Json&) -> std::expected<Json, std::string> {
    called = true;
    return Json::object();
  });
  EXPECT_FALSE(failed);
  EXPECT_FALSE(called);
}

TEST_F(Prefs, ConcurrentUpdatesNeverLoseOne) {
  ASSERT_TRUE(pref_put("count", 0));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 10; ++i) {
        auto done = pref_update("count", [](const Json& current) -> std::expected<Json, std::string> {
          return current.get<int>() + 1;
        });
        ASSERT_TRUE(done) << done.error();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads × 10 steps. A read and its write must form one step, or two threads could both turn
  // 5 into 6.
  EXPECT_EQ(pref_get("count"), 40);
}

}  // namespace
}  // namespace brelvix::core
