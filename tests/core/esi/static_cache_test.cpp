/*
 * Stores JSON bodies in a SQLite file and checks what comes back after reopening, damage, failed
 * fetches and the passing of time. Static rows never lapse, while ttl rows are measured against
 * the fixture's clock, which the tests move by hand. The fixture opens the cache before each test,
 * so tests that need the file gone remove it first. Some tests open the file directly with SQLite
 * to see or plant what the cache functions would hide.
 */
#include "core/esi/static_cache.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include "core/esi/esi_client.hpp"
#include "esi_fixture.hpp"
#include "support/sqlite_checks.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;

class StaticCacheTest : public EsiTest {
 protected:
  // Stores the body as given, without JSON encoding, which lets a test plant text that does not
  // parse. The file must already exist, since it is opened without the create flag.
  void put_raw_static(const std::string& key, const std::string& body) {
    SQLite::Database db(cache_.path().string(), SQLite::OPEN_READWRITE);
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO static VALUES (?1, ?2, 0)");
    insert.bind(1, key);
    insert.bind(2, body);
    insert.exec();
  }

  StaticCacheDb cache_ = open_static_cache();
};

TEST_F(StaticCacheTest, OpenCreatesTheFileWithItsThreeTablesAgainAfterADelete) {
  // The fixture's cache_ already made the file, so it is removed to make the second open build it
  // again.
  std::filesystem::remove(cache_.path());
  StaticCacheDb reopened = open_static_cache();
  EXPECT_EQ(reopened.path(), home_.data() / "static_cache.db");
  SQLite::Database db(reopened.path().string(), SQLite::OPEN_READONLY);
  // The inner query sorts the names so that the joined text can be compared with one string.
  SQLite::Statement tables(db, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name)");
  ASSERT_TRUE(tables.executeStep());
  EXPECT_EQ(tables.getColumn(0).getString(), "meta,static,ttl");
}

TEST_F(StaticCacheTest, OperationsShareAKeptConnectionAndLetGoOfARemovedFile) {
  {
    // The mark sits on the connection itself and the block lets go of it before the next
    // operation, so finding the mark again shows that the same connection was reused.
    auto db = cache_.connect();
    ASSERT_TRUE(db) << db.error();
    testing::mark_connection(**db);
  }
  ASSERT_TRUE(static_put_many(cache_, {{"k", 1}}));
  {
    auto db = cache_.connect();
    ASSERT_TRUE(db);
    EXPECT_TRUE(testing::is_marked(**db));
  }
  // On POSIX systems an open connection can go on reading a file that has been removed. A stale
  // one would still find "k" and carry the mark; neither may happen after the reopen.
  std::filesystem::remove(cache_.path());
  StaticCacheDb cleared = open_static_cache();
  EXPECT_FALSE(static_get(cleared, "k"));
  auto db = cleared.connect();
  ASSERT_TRUE(db);
  EXPECT_FALSE(testing::is_marked(**db));
  EXPECT_EQ(testing::held_files(cache_.path()).removed, 0) << "the removed file is let go of";
}

TEST_F(StaticCacheTest, ManyKeysAreReadInSlicesAndComeBackOnce) {
  StaticCachePairs pairs;
  std::vector<std::string> keys;
  for (int i = 0; i < 1201; ++i) {
    pairs.emplace_back("k" + std::to_string(i), i);
    keys.push_back("k" + std::to_string(i));
  }
  ASSERT_TRUE(static_put_many(cache_, pairs));
  // With one repeated and one unknown key, 1203 keys are asked for and 1201 entries come back: the
  // repeat adds nothing and the unknown key is left out.
  keys.push_back("k7");
  keys.push_back("absent");
  auto found = static_get_many(cache_, keys);
  EXPECT_EQ(found.size(), 1201u);
  // The last key stored shows that the end of the list is read too.
  EXPECT_EQ(found.at("k1200"), 1200);
  EXPECT_EQ(static_get(cache_, "k7"), nlohmann::json(7));
  EXPECT_FALSE(static_get(cache_, "absent"));
}

TEST_F(StaticCacheTest, NoKeysTouchNoFile) {
  // Without this the file made by the fixture would hide whether the empty lookup creates one.
  std::filesystem::remove(cache_.path());
  EXPECT_TRUE(static_get_many(cache_, {}).empty());
  EXPECT_FALSE(std::filesystem::exists(cache_.path()));
}

TEST_F(StaticCacheTest, BodiesAreCompactAndADamagedOneReadsAsNull) {
  // The keys are given as b, a but stored as a, b, because nlohmann::json keeps object keys
  // sorted.
  ASSERT_TRUE(static_put_many(cache_, {{"doc", nlohmann::json{{"b", 1}, {"a", {1, 2}}}}}));
  SQLite::Database db(cache_.path().string(), SQLite::OPEN_READONLY);
  SQLite::Statement body(db, "SELECT body FROM static WHERE key = 'doc'");
  ASSERT_TRUE(body.executeStep());
  EXPECT_EQ(body.getColumn(0).getString(), R"({"a":[1,2],"b":1})");

  put_raw_static("/universe/types/587", "{");
  auto damaged = static_get(cache_, "/universe/types/587");
  // A row that exists but does not parse gives a null value, whereas an absent key gives no value
  // at all.
  ASSERT_TRUE(damaged);
  EXPECT_TRUE(damaged->is_null());
  // The null counts as a hit, so the damaged row is returned and nothing is fetched in its place.
  auto fetched = static_get_or_fetch(cache_, *EsiClient::anonymous(), "/universe/types/587");
  ASSERT_TRUE(fetched);
  EXPECT_TRUE(fetched->is_null());
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(StaticCacheTest, FetchedBodiesAreKeptForGood) {
  fake_.on("GET", "/universe/types/34/", FakeResponse{200, {}, R"({"name":"Tritanium"})"});
  EsiClient esi = *EsiClient::anonymous();
  ASSERT_TRUE(static_get_or_fetch(cache_, esi, "/universe/types/34/"));
  // Three years pass and the second read is still served from the cache, so the service has seen
  // one GET.
  clock_.advance(std::chrono::hours(24 * 365 * 3));
  auto again = static_get_or_fetch(cache_, esi, "/universe/types/34/");
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)["name"], "Tritanium");
  EXPECT_EQ(fake_.count("GET", "/universe/types/34/"), 1u);

  fake_.on("GET", "/universe/types/35/", FakeResponse{404, {}, R"({"error":"Type not found"})"});
  // An error answer is handed to the caller with its status and is not stored.
  EXPECT_EQ(static_get_or_fetch(cache_, esi, "/universe/types/35/").error().status, 404);
  EXPECT_FALSE(static_get(cache_, "/universe/types/35/"));
}

TEST_F(StaticCacheTest, TtlRowsAreFreshOnlyStrictlyBeforeTheirExpiry) {
  ASSERT_TRUE(ttl_put(cache_, "industry:adjusted", nlohmann::json::array({1}), 1.0));
  // The outer result says whether the read worked and the inner optional whether a fresh row was
  // found. Expired and never written rows both give an empty optional, not an error.
  EXPECT_EQ(*ttl_get(cache_, "industry:adjusted"), nlohmann::json::array({1}));
  // The row was written to live one second, so exactly one second later it has already lapsed.
  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(*ttl_get(cache_, "industry:adjusted"), std::nullopt);

  // With a lifetime of 0 the expiry equals the time of writing, so the row is stale at once.
  ASSERT_TRUE(ttl_put(cache_, "lp:factions", 5, 0));
  EXPECT_EQ(*ttl_get(cache_, "lp:factions"), std::nullopt);
  EXPECT_EQ(*ttl_get(cache_, "never:written"), std::nullopt);
}

}  // namespace
}  // namespace brelvix::core
