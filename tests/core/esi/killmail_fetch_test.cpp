// Killmails by id and hash: kept for good after one request, and a hash of the wrong form never
// reaches ESI or the cache.
#include "core/esi/killmail_fetch.hpp"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <simdjson.h>

#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;

// The accepted form is 40 lowercase hex digits.
constexpr std::string_view HASH = "0123456789abcdef0123456789abcdef01234567";

class KillmailFetchTest : public EsiTest {
 protected:
  // Counts through a separate read-only connection, so it sees what has been written to the
  // database file.
  int64_t static_rows() {
    SQLite::Database db(cache_.path().string(), SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT count(*) FROM static").getInt64();
  }
  std::string path(int64_t id) { return "/killmails/" + std::to_string(id) + "/" + std::string(HASH); }

  StaticCacheDb cache_ = open_static_cache();
  EsiClient esi_ = *EsiClient::anonymous();
};

TEST_F(KillmailFetchTest, AHashOfAnyOtherFormIsRefusedUnsent) {
  struct Case {
    int64_t id;
    std::string hash;
  };
  // In order: a path step, a query mark, 41 digits, 39 digits, capitals and an empty hash. The
  // last two have a good hash but an id that isn't positive.
  const Case cases[] = {{5, "../x"}, {5, "ab?c"}, {5, std::string(HASH) + "8"}, {5, std::string(HASH.substr(1))},
                        {5, "0123456789ABCDEF0123456789abcdef01234567"}, {5, ""}, {0, std::string(HASH)},
                        {-3, std::string(HASH)}};
  KillmailFetch fetch(cache_, esi_);
  for (const Case& c : cases) {
    auto read = fetch.read(c.id, c.hash);
    ASSERT_FALSE(read) << c.hash;
    // "refused" marks a killmail that was never asked for. A request that was sent and failed
    // leaves it false.
    EXPECT_TRUE(read.error().refused) << c.hash;
  }
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_EQ(static_rows(), 0);
  EXPECT_TRUE(is_killmail_hash(HASH));
}

TEST_F(KillmailFetchTest, AKillmailIsAskedOnceAndThenReadFromTheStaticTable) {
  fake_.on("GET", path(7), FakeResponse{200, {}, R"({"killmail_id": 7, "killmail_time": "2026-12-20T00:00:00Z"})"});
  fake_.on("GET", path(8), FakeResponse{200, {}, R"({"killmail_id": 8})"});
  {
    // The inner block ends this fetch before a second one is made, so the later read can't rely on
    // anything the first object held.
    KillmailFetch fetch(cache_, esi_);
    auto first = fetch.read(7, HASH);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(std::string_view((*first)["killmail_time"]), "2026-12-20T00:00:00Z");
    auto other = fetch.read(8, HASH);
    ASSERT_TRUE(other);
    EXPECT_EQ(int64_t((*other)["killmail_id"]), 8);
  }
  // 400 days go by to show that stored killmails don't expire.
  clock_.advance(std::chrono::hours(24 * 400));
  KillmailFetch later(cache_, esi_);
  auto again = later.read(7, HASH);
  ASSERT_TRUE(again);
  EXPECT_EQ(int64_t((*again)["killmail_id"]), 7);
  EXPECT_EQ(fake_.count("GET", path(7)), 1u);
  // One row each for killmails 7 and 8. Reading 7 again added none.
  EXPECT_EQ(static_rows(), 2);
}

TEST_F(KillmailFetchTest, AFailureOrAnAnswerThatIsNoKillmailIsNotKept) {
  // Three ways to fail: an error status, valid JSON that isn't an object, and JSON that is cut
  // off. The last two come with status 200, so the body must be checked before it is stored.
  fake_.on("GET", path(1), FakeResponse{422, {}, R"({"error":"Invalid killmail_id and/or killmail_hash"})"});
  fake_.on("GET", path(2), FakeResponse{200, {}, "[1, 2]"});
  fake_.on("GET", path(3), FakeResponse{200, {}, "{\"killmail_id\": "});
  KillmailFetch fetch(cache_, esi_);
  for (int64_t id : {1, 2, 3}) {
    auto read = fetch.read(id, HASH);
    ASSERT_FALSE(read) << id;
    EXPECT_FALSE(read.error().refused);
    EXPECT_FALSE(read.error().message.empty());
  }
  EXPECT_EQ(static_rows(), 0);
  // The earlier failure left no row behind, so the same id goes out again and the new answer
  // counts.
  fake_.on("GET", path(2), FakeResponse{200, {}, R"({"killmail_id": 2})"});
  EXPECT_TRUE(fetch.read(2, HASH)) << "asked again once it answers";
}

}  // namespace
}  // namespace brelvix::core
