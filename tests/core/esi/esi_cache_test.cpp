/*
 * Exercises the memory cache for ESI GET requests and the paging built on it. A key is made from
 * the token's identity, the path and the sorted query; a fresh entry answers without a request,
 * and one with an ETag is revalidated. Paging reads X-Pages from the first answer, asks for the
 * other pages in order and joins them or hands them to a visitor. Clients share the cache, so
 * tests with a fake server take a unique path and count the requests that arrive.
 */
#include <gtest/gtest.h>

#include "core/esi/client_builders.hpp"
#include "core/esi/esi_client.hpp"
#include "core/esi/esi_headers.hpp"
#include "core/esi/esi_memory_cache.hpp"
#include "core/esi/esi_paging.hpp"
#include "core/esi/siphash.hpp"
#include "esi_fixture.hpp"

namespace brelvix::core {
namespace {

using testing::FakeResponse;
using Pairs = base::QueryPairs;

class EsiCacheTest : public EsiTest {
 protected:
  // Without a source the client is anonymous and sends requests that belong to no pilot.
  EsiClient client(std::optional<TokenSource> source = std::nullopt) { return *EsiClient::create(std::move(source)); }
  size_t gets(const std::string& path) { return fake_.count("GET", path); }
};

TEST(EsiCacheKey, NamesThePilotOrTheTokenAndSortsTheQuery) {
  EXPECT_EQ(esi_cache_identity(pilot_token(42)), "char:42|");
  EXPECT_EQ(esi_cache_identity(jwt_with_claims(R"({"sub":"2112"})")), "char:2112|");
  // None of these yields a pilot id: an opaque text, a subject with a letter in its number, a
  // number where a string is needed, and a payload that can't be decoded. They fall back to an
  // identity drawn from the token.
  for (std::string token : {std::string("opaque"), jwt_with_claims(R"({"sub":"CHARACTER:EVE:x42"})"),
                            jwt_with_claims(R"({"sub":42})"), std::string("a.!!!.b")}) {
    std::string identity = esi_cache_identity(token);
    // 23 characters are "token:" with 6, then 16 that tell tokens apart, then the closing bar.
    EXPECT_TRUE(identity.starts_with("token:") && identity.size() == 23 && identity.ends_with("|")) << identity;
  }
  EXPECT_NE(esi_cache_identity("one"), esi_cache_identity("two"));
  EXPECT_EQ(esi_cache_key("char:42|", "/characters/42/wallet/", {}), "char:42|/characters/42/wallet/?");
  // Pairs with an empty value are left out and the rest is sorted by name, then by value. The same
  // query given in another order therefore finds the same entry.
  EXPECT_EQ(esi_cache_key("", "/markets/10000002/orders/", Pairs{{"type_id", "34"}, {"page", ""}, {"order_type", "all"}}),
            "/markets/10000002/orders/?order_type=all&type_id=34");
  EXPECT_EQ(esi_cache_key("", "/x", Pairs{{"a", "b c"}, {"a", "a"}}), "/x?a=a&a=b c");
}

TEST(SipHash, MatchesTheReferenceVectorsOfSipHash24) {
  // The two halves are the key bytes 00 to 0f read as little-endian numbers. The arguments 2 and 4
  // below are the compression and finalisation rounds that give SipHash-2-4 its name.
  uint64_t k0 = 0x0706050403020100ULL;
  uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
  EXPECT_EQ(siphash("", k0, k1, 2, 4), 0x726fdb47dd0e0e31ULL);
  // The length is given because a plain literal would be taken as empty, ending at its zero byte.
  EXPECT_EQ(siphash(std::string_view("\x00", 1), k0, k1, 2, 4), 0x74f839c593dc67fdULL);
}

TEST(HttpDate, ReadsTheThreeFormsAndRejectsImpossibleDates) {
  struct Case {
    const char* text;
    std::optional<double> want;
  };
  // The rejected dates each break one rule: a weekday that doesn't fit, 31 November, second 60, a
  // time before 1970, a zone other than GMT. The epoch itself is valid and gives 0, which differs
  // from no value.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777.0},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777.0},
      {"Sun Nov  6 08:49:37 1994", 784111777.0},
      {"Thu, 01 Jan 1970 00:00:00 GMT", 0.0},
      {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Thu, 31 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:60 GMT", std::nullopt},
      {"Wed, 31 Dec 1969 23:59:59 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
      {"2.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_http_date_epoch(c.text), c.want) << c.text;
  // A control character after an otherwise correct date makes the header count as unreadable.
  EXPECT_FALSE(response_header_epoch({{"Date", "Sun, 06 Nov 1994 08:49:37 GMT\x7f"}}, "Date"));
}

TEST_F(EsiCacheTest, EachPilotAndTheAnonymousClientHaveTheirOwnEntry) {
  std::string path = unique_path("/universe/shared/");
  std::vector<std::pair<std::string, std::string>> lifetime{{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}, {"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}};
  // The fake server gives its answers in order, so the first round hands 1, 2 and 3 to the three
  // clients. The second round must get the same numbers from the cache; a shared entry would mix
  // them up.
  fake_.on("GET", path, std::vector<FakeResponse>{{200, lifetime, "1"}, {200, lifetime, "2"}, {200, lifetime, "3"}});
  EsiClient first = client(fixed_token_source(pilot_token(42)));
  EsiClient second = client(fixed_token_source(pilot_token(43)));
  EsiClient anonymous = client();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(*first.get_json(path), 1);
    EXPECT_EQ(*second.get_json(path), 2);
    EXPECT_EQ(*anonymous.get_json(path), 3);
  }
  EXPECT_EQ(gets(path), 3u);
}

TEST_F(EsiCacheTest, ExpiresCountsEsisLifetimeFromNowOnTheLocalClock) {
  std::string path = unique_path("/fresh/");
  fake_.on("GET", path, FakeResponse{200, {{"Date", "Sun, 06 Nov 1994 08:49:37 GMT"},
                                           {"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}}, "[1]"});
  EsiClient esi = client();
  ASSERT_TRUE(esi.get(path));
  // Expires minus Date is 300 seconds. After 299 the entry is still fresh, and 2 more make 301, so
  // the third call sends a new request. That the dates lie in 1994 doesn't matter, as only their
  // distance counts.
  clock_.advance(std::chrono::seconds(299));
  ASSERT_TRUE(esi.get(path));
  EXPECT_EQ(gets(path), 1u);
  clock_.advance(std::chrono::seconds(2));
  ASSERT_TRUE(esi.get(path));
  EXPECT_EQ(gets(path), 2u);
}

TEST_F(EsiCacheTest, ExpiresWithoutDateIsAnAbsoluteTime) {
  std::string path = unique_path("/absolute/");
  fake_.on("GET", path, FakeResponse{200, {{"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}}, "[1]"});
  EsiClient esi = client();
  ASSERT_TRUE(esi.get(path));
  ASSERT_TRUE(esi.get(path));
  // 1994 lies before the test clock's present: never fresh.
  EXPECT_EQ(gets(path), 2u);
  // 784111777 is the epoch of 08:49:37, and five minutes later gives 784112077. The second
  // argument has no influence here because there is no Date to measure from.
  EXPECT_DOUBLE_EQ(esi_cache_expires({{"Expires", "Sun, 06 Nov 1994 08:54:37 GMT"}}, 5.0), 784112077.0);
}

TEST_F(EsiCacheTest, AnEtagIsRevalidatedAndA304AnswersWithTheStoredBody) {
  std::string path = unique_path("/etag/");
  // The first answer has an ETag but no Expires, so the second call goes to the server instead of
  // being answered from memory.
  fake_.on("GET", path,
           std::vector<FakeResponse>{{200, {{"ETag", "\"v1\""}, {"X-Kept", "a"}, {"X-Changed", "old"}}, "[1,2]"},
                                     {304, {{"X-Changed", "new"}}}});
  EsiClient esi = client();
  ASSERT_TRUE(esi.get(path));
  auto again = esi.get(path);
  ASSERT_TRUE(again) << again.error().display_text();
  // The caller sees the stored 200 and not the 304. Headers are merged: those in the 304 replace
  // stored ones of the same name, and the others stay.
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, nlohmann::json::parse("[1,2]"));
  EXPECT_EQ(header_value(again->headers, "X-Kept"), "a");
  EXPECT_EQ(header_value(again->headers, "X-Changed"), "new");
  auto sent = fake_.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(sent[0].header("If-None-Match"));
  EXPECT_EQ(sent[1].header("If-None-Match"), "\"v1\"");
}

TEST_F(EsiCacheTest, BodiesAboveTheLimitAreReturnedButNotStored) {
  std::string path = unique_path("/large/");
  // 599,998 letters and two quotes make a body of 600,000 bytes.
  std::string body = "\"" + std::string(599'998, 'x') + "\"";
  fake_.on("GET", path, FakeResponse{200, {{"ETag", "\"big\""}}, body});
  EsiClient esi = client();
  auto answer = esi.get(path);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body.get<std::string>().size(), 599'998u);
  ASSERT_TRUE(esi.get(path));
  // The first answer had an ETag, so a stored entry would have sent it back. Its absence shows
  // that nothing was stored.
  EXPECT_FALSE(fake_.requests().at(1).header("If-None-Match"));
}

TEST(EsiMemoryCache, TheOldestStoreLeavesFirst) {
  auto key = [](int i) { return "/evict/" + std::to_string(i); };
  esi_memory_cache_store(key(0), EsiCacheEntry{200, {}, "0", std::nullopt, 1});
  esi_memory_cache_store(key(1), EsiCacheEntry{200, {}, "1", std::nullopt, 1});
  // Keys 0 to 3999 fill the cache with 4,000 entries. Anything left by earlier tests is older and
  // has been pushed out by then.
  for (int i = 2; i <= 3999; ++i) esi_memory_cache_store(key(i), EsiCacheEntry{200, {}, "", std::nullopt, 1});
  // Storing again moves a key to the back.
  esi_memory_cache_store(key(0), EsiCacheEntry{200, {}, "again", std::nullopt, 1});
  // After key 0 was stored again the order is 1, 2, ..., 3999, 0. This new key is one too many, so
  // key 1 leaves, not key 0.
  esi_memory_cache_store(key(4000), EsiCacheEntry{200, {}, "", std::nullopt, 1});
  ASSERT_TRUE(esi_memory_cache_find(key(0)));
  EXPECT_EQ(esi_memory_cache_find(key(0))->body, "again");
  EXPECT_FALSE(esi_memory_cache_find(key(1)));
  EXPECT_TRUE(esi_memory_cache_find(key(2)));
  EXPECT_TRUE(esi_memory_cache_find(key(4000)));
}

TEST_F(EsiCacheTest, PagesAreRequestedInOrderWithThePagePairLastAndJoined) {
  std::string path = unique_path("/markets/orders/");
  // The fourth answer must stay unused, since X-Pages says 3. The third is an object instead of an
  // array and adds nothing to the joined list.
  fake_.on("GET", path,
           std::vector<FakeResponse>{{200, {{"X-Pages", "3"}}, "[1,2]"}, {200, {{"X-Pages", "3"}}, "[3]"},
                                     {200, {{"X-Pages", "3"}}, "{}"}, {200, {}, "[4]"}});
  auto joined = client().get_all_pages(path, Pairs{{"page", "1"}, {"type_id", "34"}});
  ASSERT_TRUE(joined) << joined.error().display_text();
  EXPECT_EQ(joined->body, nlohmann::json::parse("[1,2,3]"));
  EXPECT_EQ(header_value(joined->headers, "X-Pages"), "3");
  auto sent = fake_.requests();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].query, "page=1&type_id=34");
  // The caller's own page pair goes out with the first request only. For later pages it is removed
  // and the new number put at the end, so a page never appears twice.
  EXPECT_EQ(sent[1].query, "type_id=34&page=2");
  EXPECT_EQ(sent[2].query, "type_id=34&page=3");
}

TEST_F(EsiCacheTest, AFailedPageFailsTheWholeCall) {
  std::string path = unique_path("/paged/failing/");
  fake_.on("GET", path, std::vector<FakeResponse>{{200, {{"X-Pages", "3"}}, "[1]"}, {200, {}, "[2]"},
                                                  {404, {}, R"({"error":"page gone"})"}});
  auto joined = client().get_all_pages_json(path);
  ASSERT_FALSE(joined);
  // The page already read is given up, and the caller gets the failing page's error with the path
  // as it was asked for.
  EXPECT_EQ(joined.error(), EsiError::make(404, path, "page gone"));
}

TEST_F(EsiCacheTest, TheVisitorSeesEachPageAsItComesAndStopsAtAFailingOne) {
  std::string path = unique_path("/paged/visited/");
  fake_.on("GET", path,
           std::vector<FakeResponse>{{200, {{"X-Pages", "4"}}, "[1,2]"}, {200, {}, "{}"}, {200, {}, "[3]"},
                                     {500, {}, R"({"error":"broken"})"}});
  std::vector<nlohmann::json> seen;
  auto walked = client().visit_all_pages(path, Pairs{{"type_id", "34"}}, [&](EsiResponse& page) {
    // Each page is handed over before the next one is asked for.
    EXPECT_EQ(gets(path), seen.size() + 1);
    seen.push_back(page.body);
  });
  ASSERT_FALSE(walked);
  EXPECT_EQ(walked.error(), EsiError::make(500, path, "broken"));
  // The visitor gets the object from page 2 as it is, while joining would leave it out. The
  // failing fourth page isn't handed over, but the three before it stay visited.
  EXPECT_EQ(seen, (std::vector<nlohmann::json>{nlohmann::json::parse("[1,2]"), nlohmann::json::object(),
                                                 nlohmann::json::parse("[3]")}));
}

TEST_F(EsiCacheTest, OnePageWhenThereIsNothingToJoin) {
  struct Case {
    const char* name;
    FakeResponse first;
  };
  // "3 pages" isn't read as 3. In the last case the first body is an object, so X-Pages is ignored
  // although it says 5.
  const Case cases[] = {
      {"no X-Pages", {200, {}, "[1]"}},
      {"X-Pages 1", {200, {{"X-Pages", "1"}}, "[1]"}},
      {"X-Pages 0", {200, {{"X-Pages", "0"}}, "[1]"}},
      {"X-Pages not a number", {200, {{"X-Pages", "3 pages"}}, "[1]"}},
      {"an object", {200, {{"X-Pages", "5"}}, R"({"a":1})"}},
  };
  for (const Case& c : cases) {
    // A new path for each case keeps the request count separate from the cases before it.
    std::string path = unique_path("/single/");
    fake_.on("GET", path, c.first);
    auto answer = client().get_all_pages_json(path);
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(*answer, nlohmann::json::parse(c.first.body)) << c.name;
    EXPECT_EQ(gets(path), 1u) << c.name;
  }
}

TEST(RemovePageParam, DropsOnlyPairsNamedExactlyPage) {
  // Every pair of that exact name goes, also one with an empty value. "Page" and a value "page"
  // stay, in their old order.
  EXPECT_EQ(remove_page_param(Pairs{{"page", "2"}, {"Page", "3"}, {"a", "page"}, {"page", ""}}),
            (Pairs{{"Page", "3"}, {"a", "page"}}));
}

}  // namespace
}  // namespace brelvix::core
