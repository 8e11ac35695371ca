/*
 * Checks that a zKillboard list is reduced to pairs of killmail id and hash, sorted by falling id
 * without repeats.
 */
#include "domain/gank/zkb_kill_refs.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

TEST(ReadZkbKillRefs, IdAndHashOfEachEntryNewestFirstOnce) {
  // For the repeated id 5 the first hash, "aa", stays. An entry needs a positive integer id and a
  // text hash inside "zkb"; a hash beside it does not count.
  auto list = nlohmann::json::parse(R"([
    {"killmail_id": 5, "zkb": {"hash": "aa", "totalValue": 10}},
    {"killmail_id": 9, "zkb": {"hash": "bb"}},
    {"killmail_id": 5, "zkb": {"hash": "cc"}},
    {"killmail_id": 0, "zkb": {"hash": "dd"}},
    {"killmail_id": "7", "zkb": {"hash": "ee"}},
    {"killmail_id": 8, "zkb": {"hash": 8}},
    {"killmail_id": 6, "hash": "ff"},
    {"killmail_id": 4.5, "zkb": {"hash": "gg"}},
    3, null
  ])");
  EXPECT_EQ(read_zkb_kill_refs(list), (std::vector<ZkbKillRef>{{9, "bb"}, {5, "aa"}}));
  for (const char* other : {"{}", "null", "\"x\"", "[]"}) {
    EXPECT_TRUE(read_zkb_kill_refs(nlohmann::json::parse(other)).empty()) << other;
  }
}

}  // namespace
}  // namespace brelvix::domain
