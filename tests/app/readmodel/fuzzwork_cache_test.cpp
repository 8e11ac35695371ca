/*
 * Checks FuzzworkCache alone, with times passed in as plain seconds. store() files an answer under
 * a station, and take_fresh() copies the usable entries into the caller's map and returns the ids
 * still to be fetched.
 */
#include "app/readmodel/fuzzwork_cache.hpp"

#include <gtest/gtest.h>

namespace brelvix::app {
namespace {

using Answer = std::vector<std::pair<int64_t, FuzzworkAggregate>>;

Answer answer_of(int64_t first, size_t count) {
  Answer answer;
  for (size_t i = 0; i < count; ++i) answer.push_back({first + static_cast<int64_t>(i), FuzzworkAggregate{}});
  return answer;
}

TEST(FuzzworkCache, EntriesAreKeptPerStation) {
  FuzzworkCache cache;
  cache.store(1, answer_of(34, 1), 100);
  HubAggregates found;
  std::vector<int64_t> ids{34, 35};
  EXPECT_EQ(cache.take_fresh(1, ids, 100, found), std::vector<int64_t>{35});
  EXPECT_TRUE(found.contains(34));
  found.clear();
  EXPECT_EQ(cache.take_fresh(2, ids, 100, found), (std::vector<int64_t>{34, 35}));
  EXPECT_TRUE(found.empty());
}

// The size is checked before the new entry is added. The second store finds the cache exactly at
// the limit and sweeps nothing; the third finds it one over, drops the whole first batch and
// leaves 900000 and 900001.
TEST(FuzzworkCache, StaleEntriesAreSweptOnlyPastTheSizeLimit) {
  FuzzworkCache cache;
  cache.store(1, answer_of(1, FUZZWORK_PURGE_ABOVE), 0);
  cache.store(1, answer_of(900000, 1), FUZZWORK_FRESH_SECONDS);
  EXPECT_EQ(cache.size(), FUZZWORK_PURGE_ABOVE + 1) << "at the limit nothing is swept";

  cache.store(1, answer_of(900001, 1), FUZZWORK_FRESH_SECONDS);
  EXPECT_EQ(cache.size(), 2u) << "past it, every entry 300 s old goes";
}

}  // namespace
}  // namespace brelvix::app
