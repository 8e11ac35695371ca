/*
 * Exercises fuzzwork_aggregates() end to end against a fake Fuzzwork service: how a list of type
 * ids is split into requests, what is cached per station, and what comes back when some requests
 * fail. Each test sets prices on the fake, calls the function, then checks both the returned map
 * and the queries the fake recorded. The cache lives as long as the process and the fixture's
 * manual clock decides the age of its entries, so tests use new station ids and move the clock
 * rather than wait.
 */
#include "app/readmodel/fuzzwork_aggregates.hpp"

#include <algorithm>
#include <numeric>

#include <gtest/gtest.h>

#include "core/log.hpp"
#include "readmodel_fixture.hpp"
#include "core/pilots/log_capture.hpp"

namespace brelvix::app {
namespace {

using testing::fuzzwork_aggregate;

// Each test asks for its own station, so the process-wide cache of one never serves another.
int64_t fresh_station() {
  static int64_t next = 61000000;
  return next++;
}

std::vector<int64_t> ids_from(int64_t first, size_t count) {
  std::vector<int64_t> ids(count);
  std::iota(ids.begin(), ids.end(), first);
  return ids;
}

class FuzzworkAggregatesTest : public ReadmodelTest {
 protected:
  void priced(const std::vector<int64_t>& ids) {
    // The lowest sell price is 10 + id, so a result can be traced to its type: 1449 gives 1459.
    for (int64_t id : ids) fuzzwork_.set_aggregate(id, fuzzwork_aggregate(10.0 + id, 3, 9.0, 2));
  }
  // The queries ordered by their first id, as sizes.
  std::vector<size_t> chunk_sizes() {
    // Chunks run in parallel and may arrive in a different order each run, so they are sorted
    // before comparing. Taking front() relies on each query naming at least one type.
    auto queries = fuzzwork_.queries();
    std::ranges::sort(queries, {}, [](const testing::FuzzworkQuery& q) { return q.types.front(); });
    std::vector<size_t> sizes;
    for (const auto& q : queries) sizes.push_back(q.types.size());
    return sizes;
  }
  int64_t station_ = fresh_station();
};

// The 450 ids are passed in descending order with 1001 repeated, yet the chunks must cover
// 1000-1199, 1200-1399 and 1400-1449, without the repeat.
TEST_F(FuzzworkAggregatesTest, FetchesMissingIdsInAscendingChunksOf200) {
  std::vector<int64_t> ids = ids_from(1000, 450);
  priced(ids);
  std::ranges::reverse(ids);
  ids.push_back(1001);  // a repeat is asked for once

  auto result = fuzzwork_aggregates(station_, ids);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), 450u);
  EXPECT_EQ(chunk_sizes(), (std::vector<size_t>{200, 200, 50}));
  std::vector<int64_t> sent;
  auto queries = fuzzwork_.queries();
  std::ranges::sort(queries, {}, [](const testing::FuzzworkQuery& q) { return q.types.front(); });
  for (const auto& q : queries) {
    EXPECT_EQ(q.station, std::to_string(station_));
    EXPECT_TRUE(q.raw_query.starts_with("station=" + std::to_string(station_) + "&types=1")) << q.raw_query;
    // Commas between ids must be sent percent-encoded, so the raw query holds %2C and no literal
    // comma.
    EXPECT_NE(q.raw_query.find("%2C"), std::string::npos);
    EXPECT_EQ(q.raw_query.find(','), std::string::npos);
    sent.insert(sent.end(), q.types.begin(), q.types.end());
  }
  EXPECT_EQ(sent, ids_from(1000, 450));
  EXPECT_EQ(result->at(1449).sell.min, 1459.0);
}

TEST_F(FuzzworkAggregatesTest, AFailedChunkLeavesTheOthersReturnedAndCached) {
  auto& log = testing::LogCapture::instance();
  // The capture is shared by the process, so it is emptied before the call; the level is set to
  // debug so that a line logged that low is not dropped.
  core::log("brelvix::readmodel")->set_level(spdlog::level::debug);
  log.clear();
  std::vector<int64_t> ids = ids_from(1000, 450);
  priced(ids);
  // 1250 lies in the middle chunk, 1200-1399, so those 200 types are lost and 450 - 200 = 250
  // remain.
  fuzzwork_.fail_requests_naming(1250);

  auto result = fuzzwork_aggregates(station_, ids);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), 250u);
  EXPECT_TRUE(result->contains(1000) && result->contains(1449));
  EXPECT_FALSE(result->contains(1200) || result->contains(1399));
  EXPECT_EQ(log.count_containing("brelvix::readmodel: Fuzzwork: a chunk of 200 types failed"), 1u);

  // Dropping the recorded requests leaves just those of the second call. The failure is still in
  // force, so the count stays at 250.
  fake_.clear_requests();
  auto again = fuzzwork_aggregates(station_, ids);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 250u);
  EXPECT_EQ(chunk_sizes(), (std::vector<size_t>{200})) << "only the failed chunk is asked again";
}

TEST_F(FuzzworkAggregatesTest, AnEntryIsFreshForJustUnder300Seconds) {
  std::vector<int64_t> ids{34, 35};
  priced(ids);
  ASSERT_TRUE(fuzzwork_aggregates(station_, ids));
  ASSERT_EQ(fuzzwork_.queries().size(), 1u);

  // The limit is exclusive: at 299 s the entry still serves, and one second later, at exactly 300
  // s, it is fetched again.
  clock_.advance(std::chrono::seconds(299));
  EXPECT_EQ(fuzzwork_aggregates(station_, ids)->size(), 2u);
  EXPECT_EQ(fuzzwork_.queries().size(), 1u) << "299 s old: no request";

  clock_.advance(std::chrono::seconds(1));
  EXPECT_EQ(fuzzwork_aggregates(station_, ids)->size(), 2u);
  EXPECT_EQ(fuzzwork_.queries().size(), 2u) << "300 s old: fetched again";
}

TEST_F(FuzzworkAggregatesTest, AnEmptyListMakesNoRequest) {
  auto result = fuzzwork_aggregates(station_, {});
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->empty());
  EXPECT_TRUE(fuzzwork_.queries().empty());
}

// Extra members are planted in the answer to a request for 34 alone. "+34" is read as 34,
// "tritanium" is dropped, and the unrequested 36 is both returned and stored.
TEST_F(FuzzworkAggregatesTest, KeysWithASignCountAndOtherKeysAreSkipped) {
  fuzzwork_.add_member("+34", fuzzwork_aggregate(5, 1, 4, 1));
  fuzzwork_.add_member("tritanium", fuzzwork_aggregate(6, 1, 4, 1));
  fuzzwork_.add_member("36", fuzzwork_aggregate(7, 1, 4, 1));

  auto result = fuzzwork_aggregates(station_, std::vector<int64_t>{34});

  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), 2u);
  EXPECT_EQ(result->at(34).sell.min, 5.0);
  EXPECT_EQ(result->at(36).sell.min, 7.0) << "a type not asked for is returned";
  fake_.clear_requests();
  auto cached = fuzzwork_aggregates(station_, std::vector<int64_t>{36});
  EXPECT_EQ(cached->at(36).sell.min, 7.0);
  EXPECT_TRUE(fuzzwork_.queries().empty()) << "and cached";
}

TEST_F(FuzzworkAggregatesTest, FailingAnswersGiveNothingUnlessSomethingIsFresh) {
  // The last two answers have status 200 but bodies that are no JSON object, so success cannot be
  // judged by the status alone.
  const testing::FuzzworkFailure failures[] = {
      {404, "not found", "text/plain"},
      {503, "<html>down</html>", "text/html"},
      {200, "<html>maintenance</html>", "text/html"},
      {200, "[1, 2, 3]", "application/json"},
  };
  for (const auto& failure : failures) {
    // A new station per failure keeps 78, cached in the previous round, from being fresh already.
    int64_t station = fresh_station();
    fuzzwork_.fail_requests_naming(77, failure);
    EXPECT_FALSE(fuzzwork_aggregates(station, std::vector<int64_t>{77})) << failure.body;

    fuzzwork_.set_aggregate(78, fuzzwork_aggregate(5, 1, 4, 1));
    // 78 is fetched alone first so that it is cached. In the mixed call only 77 needs a request;
    // without this step both would share one chunk and fail together.
    ASSERT_TRUE(fuzzwork_aggregates(station, std::vector<int64_t>{78}));
    auto partial = fuzzwork_aggregates(station, std::vector<int64_t>{77, 78});
    ASSERT_TRUE(partial) << failure.body;
    EXPECT_EQ(partial->size(), 1u);
    EXPECT_TRUE(partial->contains(78));
  }
}

TEST_F(FuzzworkAggregatesTest, ChunksAreFetchedSideBySideWithinTheBound) {
  std::vector<int64_t> ids = ids_from(5000, 1400);
  priced(ids);
  // The delay holds each request open long enough for others to overlap it. 1400 ids make 7
  // chunks, and the peak must be above one but within the bound.
  fuzzwork_.set_delay(std::chrono::milliseconds(150));

  auto result = fuzzwork_aggregates(station_, ids);

  ASSERT_TRUE(result);
  EXPECT_EQ(result->size(), 1400u);
  EXPECT_EQ(fuzzwork_.queries().size(), 7u);
  EXPECT_GT(fake_.peak_in_flight(), 1u);
  EXPECT_LE(fake_.peak_in_flight(), FUZZWORK_PARALLEL_CHUNKS);
}

}  // namespace
}  // namespace brelvix::app
