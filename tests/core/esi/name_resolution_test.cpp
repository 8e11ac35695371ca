/*
 * Turns ids into names and checks where each name comes from: the market types file first, then
 * the static cache, and ESI's /universe/names for the ids still left. The fake service serves
 * queued answers and logs requests, so a test judges a lookup by the bodies it posted as well as
 * by the names it returned. Names that arrive are written to the cache, which is why several tests
 * ask twice and expect the second call to post less or nothing.
 */
#include "core/esi/name_resolution.hpp"

#include <gtest/gtest.h>

#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;

// ESI's answer naming every id of the request body "n{id}".
std::string names_answer(const std::vector<int64_t>& ids) {
  nlohmann::json answer = nlohmann::json::array();
  // Each braced list of key and value pairs becomes one JSON object, so the id 5 adds
  // {"category":"character","id":5,"name":"n5"}.
  for (int64_t id : ids) answer.push_back({{"id", id}, {"name", "n" + std::to_string(id)}, {"category", "character"}});
  return answer.dump();
}

std::vector<int64_t> id_range(int64_t first, int64_t last) {
  std::vector<int64_t> ids;
  // Both ends are included: id_range(1, 1000) holds a thousand ids, and a last below first gives
  // an empty list.
  for (int64_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

class NameResolutionTest : public EsiTest {
 protected:
  // The capture is shared by the whole process, so warnings left by earlier tests are taken out
  // before a test compares the list exactly.
  NameResolutionTest() { WarningCapture::instance().take(); }

  std::vector<std::string> posted_bodies() {
    std::vector<std::string> bodies;
    for (const auto& request : fake_.requests()) {
      if (request.method == "POST" && request.path == "/universe/names") bodies.push_back(request.body);
    }
    return bodies;
  }

  // Built after the EsiTest base, whose fake_ and home_ are in place by then.
  EsiClient esi_ = *EsiClient::anonymous();
};

TEST_F(NameResolutionTest, MissingIdsAreAskedOnceSortedAndThenComeFromTheCache) {
  fake_.on("POST", "/universe/names", FakeResponse{200, {}, names_answer({5, 7})});
  NameMap want{{5, "n5"}, {7, "n7"}};
  // The repeated 5 and the descending order are deliberate: the one body posted must still be
  // [5,7].
  EXPECT_EQ(names_for_ids(esi_, {7, 5, 5}), want);
  EXPECT_EQ(names_for_ids(esi_, {5, 7}), want);
  EXPECT_EQ(posted_bodies(), (std::vector<std::string>{"[5,7]"}));
}

TEST_F(NameResolutionTest, ItemTypesAndUnnameableIdsNeverReachTheCacheOrEsi) {
  // A listed type is named whatever its sign, so -3 gets its name here, while the unlisted 0 and
  // -5 below are dropped without being asked for.
  write_market_types(home_.data(), {{34, "Tritanium", 18}, {-3, "Odd", std::nullopt}});
  EXPECT_EQ(names_for_ids(esi_, {34, -3}), (NameMap{{34, "Tritanium"}, {-3, "Odd"}}));
  EXPECT_TRUE(names_for_ids(esi_, {}).empty());
  EXPECT_TRUE(names_for_ids(esi_, {0, -5}).empty());
  // This has to be checked before the cache is opened below, because open_static_cache() creates
  // the file.
  EXPECT_FALSE(std::filesystem::exists(home_.data() / "static_cache.db"));
  EXPECT_TRUE(fake_.requests().empty());
  EXPECT_TRUE(lookup_names_cached(open_static_cache(), esi_, {1'000'000'000'000}).empty());
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(NameResolutionTest, LongListsGoInSlicesOfAThousandInAscendingOrder) {
  std::vector<int64_t> ids = id_range(1, 2500);
  // Reversed so that the ascending order of the posted bodies can only come from the lookup
  // itself.
  std::reverse(ids.begin(), ids.end());
  fake_.on("POST", "/universe/names", std::vector<FakeResponse>{{200, {}, names_answer(id_range(1, 1000))},
                                                                {200, {}, names_answer(id_range(1001, 2000))},
                                                                {200, {}, names_answer(id_range(2001, 2500))}});
  auto names = resolve_names_in_chunks(esi_, ids);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->size(), 2500u);
  auto bodies = posted_bodies();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(bodies[0]), nlohmann::json(id_range(1, 1000)));
  EXPECT_EQ(nlohmann::json::parse(bodies[1]), nlohmann::json(id_range(1001, 2000)));
  EXPECT_EQ(nlohmann::json::parse(bodies[2]), nlohmann::json(id_range(2001, 2500)));
}

TEST_F(NameResolutionTest, A404HalvesTheListUntilTheUnknownIdStandsAlone) {
  // The answers are served in turn. [1,2,3] gets a 404 and is split into [1] and [2,3]; [1] gets a
  // 404 on its own and is given up; [2,3] is answered.
  fake_.on("POST", "/universe/names",
           std::vector<FakeResponse>{{404, {}, R"({"error":"Ensure all IDs are valid"})"},
                                     {404, {}, R"({"error":"Ensure all IDs are valid"})"},
                                     {200, {}, names_answer({2, 3})}});
  NameMap names;
  // An id that ESI does not know is left out of the map and does not make the call fail.
  ASSERT_TRUE(esi_.resolve_names({1, 2, 3}, names));
  EXPECT_EQ(names, (NameMap{{2, "n2"}, {3, "n3"}}));
  EXPECT_EQ(posted_bodies(), (std::vector<std::string>{"[1,2,3]", "[1]", "[2,3]"}));
}

TEST_F(NameResolutionTest, AFailedSliceKeepsTheNamesBeforeItAndWarnsOnce) {
  fake_.on("POST", "/universe/names", std::vector<FakeResponse>{{200, {}, names_answer(id_range(1, 1000))},
                                                                {500, {}, "boom"}});
  NameMap names = names_for_ids(esi_, id_range(1, 2500));
  EXPECT_EQ(names.size(), 1000u);
  // The 500 answers the second slice, 1001 to 2000, and ends the lookup, so the third slice is
  // never posted.
  EXPECT_EQ(posted_bodies().size(), 2u);
  EXPECT_EQ(WarningCapture::instance().take(),
            (std::vector<std::string>{"brelvix_core::cache: Name lookup stopped early: ESI 500 on /universe/names: boom"}));
  // The first slice's names were kept: only the rest is asked for again.
  fake_.clear_requests();
  fake_.on("POST", "/universe/names", FakeResponse{200, {}, names_answer(id_range(1001, 2000))});
  names_for_ids(esi_, id_range(1, 2000));
  // The log was cleared, so at(0) is the first body of the second call. It starts at 1001 because
  // ids 1 to 1000 were cached before the failure.
  EXPECT_EQ(nlohmann::json::parse(posted_bodies().at(0)), nlohmann::json(id_range(1001, 2000)));
}

TEST_F(NameResolutionTest, UnusableAnswerElementsAndDamagedCacheRowsAreSkipped) {
  StaticCacheDb cache = open_static_cache();
  // A null body counts as damaged, so 9 is asked for again, while the good row for 8 is used as it
  // is.
  ASSERT_TRUE(static_put_many(cache, {{"name:9", nullptr}, {"name:8", "cached"}}));
  // Only the first element is usable: 1.5 is not an integer, 10 has no name, "junk" is not an
  // object, and the last id is 2^64-1, beyond int64_t. The unnamed 10 is simply missing from the
  // result.
  fake_.on("POST", "/universe/names",
           FakeResponse{200, {}, R"([{"id":9,"name":"fresh"},{"id":1.5,"name":"x"},{"id":10},"junk",
                                   {"id":18446744073709551615,"name":"huge"}])"});
  EXPECT_EQ(lookup_names_cached(cache, esi_, {8, 9, 10}), (NameMap{{8, "cached"}, {9, "fresh"}}));
  EXPECT_EQ(posted_bodies(), (std::vector<std::string>{"[9,10]"}));
  // The fetched name has replaced the damaged row.
  EXPECT_EQ(static_get(cache, "name:9"), nlohmann::json("fresh"));
}

}  // namespace
}  // namespace brelvix::core
