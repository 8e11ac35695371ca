// The history and order-book fetches against the fake ESI, through the response cache.
#include "app/market/market_fetch.hpp"

#include <future>

#include "app/market/market_marks.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using testing::json_answer;
using namespace std::chrono_literals;

// One day of trade as ESI sends it. The cache is compared with this same text, so the stored value
// has to be the answer itself, not the parsed days.
constexpr std::string_view ONE_DAY = R"([{"date":"2026-08-17","average":5.5,"volume":10,"highest":6,"lowest":5,"order_count":3}])";

// Opens the cache and an anonymous client for each test and passes them to the fetch directly, so
// a test can look up the keys that the fetch wrote.
class MarketFetchTest : public MarketTest {
 protected:
  std::vector<domain::MarketHistoryDay> history(int64_t region, int64_t type) {
    return fetch_market_history(cache_, client_, region, type);
  }
  // A failed read and a missing key both come back as nothing.
  std::optional<json> cached(const std::string& key) { return core::ttl_get(cache_, key).value_or(std::nullopt); }
  // Counts by path alone, so requests for different types in one region add up.
  size_t asked(const std::string& path) { return fake_.count("GET", path); }

  core::StaticCacheDb cache_ = core::open_static_cache();
  core::EsiClient client_ = *core::EsiClient::anonymous();
};

// Builds one order as ESI lists it, always with 10 units remaining.
std::string order_json(int64_t id, int64_t type, double price, bool buy, int64_t station,
                       std::string issued = "2026-08-18T11:00:00Z") {
  return json{{"order_id", id}, {"type_id", type}, {"price", price}, {"is_buy_order", buy},
              {"volume_remain", 10}, {"location_id", station}, {"issued", issued}}
      .dump();
}

// The region of Jita uses the short key "history:34", and other regions put their id in front of
// the type. Without that, two regions would overwrite each other's history.
TEST_F(MarketFetchTest, HistoryIsCachedUnderItsRegionsKey) {
  fake_.on_query("GET", "/markets/10000002/history", {{"type_id", "34"}}, json_answer(std::string(ONE_DAY)));
  fake_.on_query("GET", "/markets/10000043/history", {{"type_id", "34"}}, json_answer(std::string(ONE_DAY)));
  auto days = history(10000002, 34);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].date, "2026-08-17");
  EXPECT_EQ(days[0].average, 5.5);
  EXPECT_EQ(cached("history:34"), json::parse(ONE_DAY));
  EXPECT_EQ(history(10000043, 34).size(), 1u);
  EXPECT_EQ(cached("history:10000043:34"), json::parse(ONE_DAY));
  EXPECT_FALSE(cached("history:10000002:34"));

  // Twelve hours from the cache, then asked again.
  EXPECT_EQ(history(10000002, 34).size(), 1u);
  EXPECT_EQ(asked("/markets/10000002/history"), 1u);
  // 43200 seconds is exactly twelve hours, so an entry is already stale at its last second.
  clock_.advance(43200s);
  EXPECT_EQ(history(10000002, 34).size(), 1u);
  EXPECT_EQ(asked("/markets/10000002/history"), 2u);
}

// A 404 means that the type has no history, which is worth storing as an empty list. A 500 says
// nothing about the type, so nothing may be stored for it.
TEST_F(MarketFetchTest, ATypeWithoutHistoryIsRememberedForSixHoursAndAFailureNot) {
  fake_.on_query("GET", "/markets/10000002/history", {{"type_id", "35"}},
                 json_answer(R"({"error":"Type not found!"})", 404));
  fake_.on_query("GET", "/markets/10000002/history", {{"type_id", "36"}}, json_answer(R"({"error":"boom"})", 500));
  EXPECT_TRUE(history(10000002, 35).empty());
  EXPECT_EQ(cached("history:35"), json::array());
  // One second short of six hours is still answered from the cache, and the next second leads to a
  // new request.
  clock_.advance(21599s);
  EXPECT_TRUE(history(10000002, 35).empty());
  EXPECT_EQ(asked("/markets/10000002/history"), 1u) << "the empty history came from the cache";
  clock_.advance(1s);
  history(10000002, 35);
  EXPECT_EQ(asked("/markets/10000002/history"), 2u);

  EXPECT_TRUE(history(10000002, 36).empty());
  EXPECT_TRUE(history(10000002, 36).empty());
  // Two requests for type 35 and two for type 36, since both use the same path.
  EXPECT_EQ(asked("/markets/10000002/history"), 4u) << "a 500 is asked again";
  EXPECT_FALSE(cached("history:36"));
}

TEST_F(MarketFetchTest, BooksLeaveTheOwnOrdersOutAndAreCachedPerType) {
  const int64_t jita = 60003760;
  // Order 3 would be the best buy at 5.5, but its id is passed in as the player's own. Order 4
  // would be the cheapest sell at 6.0, but it is at another station. That leaves 5.0 and 7.0.
  fake_.on_pages("GET", "/markets/10000002/orders",
                 {"[" + order_json(1, 34, 5.0, true, jita) + "," + order_json(2, 34, 7.0, false, jita) + "]",
                  "[" + order_json(3, 34, 5.5, true, jita) + "," + order_json(4, 34, 6.0, false, 60000001) + "]"},
                 {{"type_id", "34"}});
  fake_.on_pages("GET", "/markets/10000002/orders", {"[" + order_json(5, 35, 9.0, true, jita) + "]"},
                 {{"type_id", "35"}});
  // This order has the type, side and price of the buy marked below. It is left out although its
  // id is not in the list of own orders.
  fake_.on_pages("GET", "/markets/10000002/orders", {"[" + order_json(6, 36, 9.0, true, jita, "2026-08-18T11:59:00Z") + "]"},
                 {{"type_id", "36"}});
  fake_.on_query("GET", "/markets/10000002/orders", {{"type_id", "37"}}, json_answer(R"({"error":"no"})", 500));
  // The player's new buy of type 36 is marked but not yet in their ESI orders.
  ASSERT_TRUE(record_market_action("buy", "", 36, 0, 9.0).ok);
  std::vector<int64_t> types{34, 35, 36, 37};
  auto books = fetch_order_books(domain::TRADE_HUBS[0], types, {3});
  // With buyers but no sellers the sell price is infinity, whereas a book with nothing left in it
  // gives zero for both. Type 37 failed and has no entry, so a caller can tell a failure from an
  // empty book.
  EXPECT_EQ(books, (std::unordered_map<int64_t, domain::BestPrices>{
                       {34, {5.0, 7.0}}, {35, {9.0, std::numeric_limits<double>::infinity()}}, {36, {0, 0}}}));
  EXPECT_TRUE(cached("jita_book:34"));
  // The cached book still holds the player's order and the one from the other station. Both are
  // filtered out after the cache is read, so a later change in the own orders needs no new fetch.
  EXPECT_EQ(cached("jita_book:34")->size(), 4u) << "both pages joined";

  fake_.clear_requests();
  fetch_order_books(domain::TRADE_HUBS[0], types, {3});
  EXPECT_EQ(fake_.requests().size(), 1u) << "only the failed type is asked again within five minutes";
  EXPECT_TRUE(fetch_order_books(domain::TRADE_HUBS[0], {}, {}).empty());
}

// Only the Jita book has the short "jita_book" key.
TEST_F(MarketFetchTest, OtherRegionsBooksCarryTheRegionInTheirKey) {
  fake_.on_pages("GET", "/markets/10000043/orders", {"[" + order_json(1, 34, 5.0, true, 60008494) + "]"},
                 {{"type_id", "34"}});
  std::vector<int64_t> types{34};
  EXPECT_EQ(fetch_order_books(domain::TRADE_HUBS[1], types, {}).at(34).best_buy, 5.0);
  EXPECT_TRUE(cached("book:10000043:34"));
}

TEST_F(MarketFetchTest, AtMostSixTypesAreFetchedAtOnce) {
  fake_.on_request("GET", "/markets/10000002/orders", [](const testing::ReceivedRequest&) { return json_answer("[]"); });
  // Five types stay below the limit and all run together, while forty must stop at six.
  for (auto [count, peak] : {std::pair<int64_t, size_t>{5, 5}, std::pair<int64_t, size_t>{40, 6}}) {
    std::vector<int64_t> types;
    // The ids are 500 to 504 in the first round and 4000 to 4039 in the second. They don't
    // overlap, so the second round finds nothing in the cache and has to send every request.
    for (int64_t i = 0; i < count; ++i) types.push_back(100 * count + i);
    fake_.clear_requests();
    fake_.hold_answers();
    auto fetched = std::async(std::launch::async, [&] { return fetch_order_books(domain::TRADE_HUBS[0], types, {}); });
    // Waiting before the release makes the requests pile up to the expected peak, so the result
    // doesn't depend on how fast the threads start.
    EXPECT_TRUE(fake_.wait_for_in_flight(peak)) << count;
    fake_.release_answers();
    // Types whose book is empty still get an entry.
    EXPECT_EQ(fetched.get().size(), static_cast<size_t>(count));
    EXPECT_EQ(fake_.peak_in_flight(), peak) << count;
  }
}

}  // namespace
}  // namespace brelvix::app
