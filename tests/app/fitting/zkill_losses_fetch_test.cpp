// A hull's recent losses against the fake zKillboard and ESI: the list kept an hour, the newest
// 50 of each kind read, the time budget, the cache-only reading, ESI being down and zKillboard's
// refusals.
#include "app/fitting/zkill_losses_fetch.hpp"

#include <fmt/format.h>

#include "app/fitting/dogma_load.hpp"
#include "core/esi/static_cache.hpp"
#include "fitting_fixture.hpp"

namespace brelvix::app::testing {
namespace {

using nlohmann::json;

// 40 hex digits is the form the fetch accepts; a hash of 41 characters is refused further down.
std::string hash_of(int64_t id) { return fmt::format("{:040x}", id); }

// The npc mark decides whether the loss goes to pve or to pvp. Without a hash given, the entry
// gets the one under which killmails() serves it.
json entry(int64_t id, bool npc, std::string hash = "") {
  return {{"killmail_id", id}, {"zkb", {{"hash", hash.empty() ? hash_of(id) : hash}, {"npc", npc}, {"totalValue", 1e6}}}};
}

// The hour is the id modulo 24, so times don't rise with the ids: 90 is at 18:00 but 71 at 23:00.
// A result sorted by time would differ from one sorted by id.
json killmail(int64_t id) {
  return {{"killmail_id", id},
          {"killmail_time", fmt::format("2026-12-01T{:02}:00:00Z", id % 24)},
          {"victim", {{"ship_type_id", fx::RIFTER}, {"items", json::array({{{"item_type_id", fx::AUTOCANNON}, {"flag", 27}}})}}}};
}

class ZkillLossesTest : public FittingTest {
 protected:
  void list(json entries) { fake_.on("GET", LIST_PATH, json_answer(entries.dump())); }
  // Serves the ids from first to last, both included.
  void killmails(int64_t first, int64_t last) {
    for (int64_t id = first; id <= last; ++id) {
      fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)), json_answer(killmail(id).dump()));
    }
  }
  std::expected<domain::ZkillLosses, std::string> losses(bool allow_fetch = true, int64_t hull = fx::RIFTER) {
    return fetch_zkill_losses(**dogma_tables(core::universe_db_path()), hull, allow_fetch);
  }
  static std::vector<int64_t> ids(const std::vector<domain::ZkillLoss>& read) {
    std::vector<int64_t> out;
    for (const domain::ZkillLoss& loss : read) out.push_back(loss.killmail_id);
    return out;
  }
  size_t killmail_requests() {
    size_t n = 0;
    for (const auto& request : fake_.requests()) n += request.path.starts_with("/killmails/");
    return n;
  }

  // 587 is the Rifter's type id, the default hull of losses(); the two must stay the same.
  static constexpr const char* LIST_PATH = "/losses/shipTypeID/587/";
};

TEST_F(ZkillLossesTest, NoLossesIsAnEmptyListKeptAnHour) {
  fake_.on("GET", LIST_PATH, FakeResponse{.status = 404});
  auto read = losses();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->listed, 0u);
  EXPECT_TRUE(read->pvp.empty() && read->pve.empty());
  EXPECT_EQ(read->missing, 0u);
  // One second short of the hour the list is kept, so the second call sends nothing.
  clock_.advance(std::chrono::seconds(3599));
  ASSERT_TRUE(losses());
  EXPECT_EQ(fake_.count("GET", LIST_PATH), 1u);
  // Hulls 0 and -5 give an empty result, not an error, and the request count stays at 1.
  EXPECT_TRUE(losses(true, 0));
  EXPECT_TRUE(losses(true, -5)->pvp.empty());
  EXPECT_EQ(fake_.requests().size(), 1u) << "a hull below 1 asks nothing";
}

TEST_F(ZkillLossesTest, TheFiftyNewestOfEachKindAreReadAndKept) {
  json entries = json::array();
  // Ids 1 to 90 are PvP and 91 to 120 are PvE, oldest first, so the newest have to be picked by id
  // and not by their place in the list.
  for (int64_t id = 1; id <= 120; ++id) entries.push_back(entry(id, id > 90));
  entries.push_back(json{{"killmail_id", 500}, {"zkb", {{"npc", false}}}});  // no hash
  entries.push_back(entry(0, false));
  list(entries);
  killmails(1, 120);
  auto read = losses();
  ASSERT_TRUE(read) << read.error();
  // All entries count as listed, also the two that can't be read: 120 + 2.
  EXPECT_EQ(read->listed, 122u);
  // Id 500 takes the first of the 50 PvP places and can't be read. The other 49 go to 90 down to
  // 42.
  ASSERT_EQ(read->pvp.size(), 49u) << "the newest PvP entry has no hash: taken, not read";
  EXPECT_EQ(read->pvp.front().killmail_id, 90);
  EXPECT_EQ(read->pvp.back().killmail_id, 42);
  ASSERT_EQ(read->pve.size(), 30u);
  EXPECT_EQ(read->pve.front().killmail_id, 120);
  EXPECT_EQ(read->missing, 0u) << "an entry without a hash or an id is no loss to wait for";

  fake_.clear_requests();
  auto again = losses();
  EXPECT_EQ(ids(again->pvp), ids(read->pvp));
  EXPECT_TRUE(fake_.requests().empty()) << "list and killmails kept";
}

TEST_F(ZkillLossesTest, AfterTwentyFiveSecondsTheRestWaitsForTheNextCall) {
  list(json::array({entry(3, false), entry(2, false), entry(1, false)}));
  killmails(1, 3);
  // The newest killmail is read first and uses up the 25 s exactly. The budget is over only beyond
  // that, so killmail 2 is still read. Its one millisecond makes 25.001 s, and killmail 1 is left
  // for a later call and counted as missing.
  fake_.on_request("GET", fmt::format("/killmails/3/{}", hash_of(3)), [this](const brelvix::testing::ReceivedRequest&) {
    clock_.advance(std::chrono::milliseconds(25000));
    return json_answer(killmail(3).dump());
  });
  fake_.on_request("GET", fmt::format("/killmails/2/{}", hash_of(2)), [this](const brelvix::testing::ReceivedRequest&) {
    clock_.advance(std::chrono::milliseconds(1));
    return json_answer(killmail(2).dump());
  });
  auto read = losses();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(ids(read->pvp), (std::vector<int64_t>{3, 2})) << "at 25.000 s one more is read";
  EXPECT_EQ(read->missing, 1u);
}

TEST_F(ZkillLossesTest, CacheOnlyReadsWhatIsKept) {
  // Without a kept list the hull can't be told from one with no losses, so this is an error and
  // not an empty result.
  EXPECT_EQ(losses(false), std::unexpected(std::string("not loaded yet")));
  list(json::array({entry(2, false), entry(1, true)}));
  killmails(1, 2);
  ASSERT_TRUE(losses());
  fake_.clear_requests();
  auto kept = losses(false);
  ASSERT_TRUE(kept);
  EXPECT_EQ(ids(kept->pvp), (std::vector<int64_t>{2}));
  EXPECT_EQ(ids(kept->pve), (std::vector<int64_t>{1}));
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(ZkillLossesTest, AHashOfTheWrongFormIsNeverSent) {
  // The hash becomes part of the request path, so it must have the right form before it is used:
  // one of these would lead to another path, one would begin a query, and one is a character too
  // long.
  list(json::array({entry(3, false, "../../characters/1/assets"), entry(2, false, "ab?c"),
                    entry(1, false, std::string(41, 'a'))}));
  auto read = losses();
  ASSERT_TRUE(read) << read.error();
  EXPECT_TRUE(read->pvp.empty());
  // Waiting wouldn't make these readable, so they don't count as missing.
  EXPECT_EQ(read->missing, 0u);
  EXPECT_EQ(killmail_requests(), 0u);
  EXPECT_TRUE(fake_.requests("GET", "/characters/1/assets").empty());
  const core::StaticCacheDb cache = core::open_static_cache();
  // The cache is keyed by path, and no entry may be made for a killmail that was never asked for.
  EXPECT_FALSE(core::static_get(cache, "/killmails/2/ab?c"));
}

TEST_F(ZkillLossesTest, KillmailsThatMetEsiDownAreMissingUntilItAnswers) {
  list(json::array({entry(4, false), entry(3, false), entry(2, true), entry(1, true)}));
  killmails(3, 3);
  const char* down = R"({"error":"The datasource tranquility is temporarily unavailable"})";
  // A 422 is ESI's answer about this one killmail. It is left out but not missing, and ESI doesn't
  // count as down.
  fake_.on("GET", fmt::format("/killmails/4/{}", hash_of(4)), json_answer(R"({"error":"Invalid killmail_id"})", 422));
  // The 503 for killmail 2 marks ESI as down, so killmail 1 is not sent at all. Both are PvE, and
  // both count as missing.
  for (int64_t id : {1, 2}) fake_.on("GET", fmt::format("/killmails/{}/{}", id, hash_of(id)), json_answer(down, 503));
  auto read = losses();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(ids(read->pvp), (std::vector<int64_t>{3})) << "a killmail ESI refuses is left out";
  EXPECT_TRUE(read->pve.empty());
  EXPECT_EQ(read->missing, 2u) << "the two ESI couldn't be asked for";
  EXPECT_EQ(read->pve_missing, 2u);
  EXPECT_EQ(fake_.count("GET", fmt::format("/killmails/1/{}", hash_of(1))), 0u) << "nothing is sent while ESI is down";

  killmails(1, 2);
  // Past the 30 s during which ESI isn't asked.
  clock_.advance(std::chrono::seconds(31));
  fake_.clear_requests();
  auto again = losses();
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(ids(again->pve), (std::vector<int64_t>{2, 1}));
  EXPECT_EQ(again->missing, 0u);
  EXPECT_EQ(again->pve_missing, 0u);
  // Killmails 4, 2 and 1. A refusal isn't kept, so 4 is asked again, while 3 comes from the cache.
  EXPECT_EQ(killmail_requests(), 3u) << "the two, and the one ESI refused; the kept one isn't asked again";
}

TEST_F(ZkillLossesTest, ARefusingZkillboardIsWaitedFor) {
  // Retry-After sets the length of the wait, here 300 s in place of the 60 s that follow a plain
  // 503.
  fake_.on("GET", LIST_PATH, FakeResponse{.status = 429, .headers = {{"Retry-After", "300"}}, .body = "slow down"});
  EXPECT_EQ(losses(), std::unexpected(std::string("zKillboard: zKillboard answered 429")));
  // The first call reports the refusal itself. This one sends nothing and names the full 300 s, as
  // the clock hasn't moved.
  EXPECT_EQ(losses(), std::unexpected(std::string("zKillboard: waiting 300 s before asking again (it was slow or refused)")));
  EXPECT_EQ(fake_.count("GET", LIST_PATH), 1u);
}

}  // namespace
}  // namespace brelvix::app::testing
