/*
 * Runs the sales velocity fetch against a fake ESI and checks the average volume per type, the
 * progress texts, and how many requests are sent and how many at once. The fixture first answers
 * every type in two regions with an empty history, and a test then adds histories for the types it
 * cares about. The fetch helper gathers the progress texts while the workers run and sorts them
 * afterwards, so a test can compare them in a fixed order. Requests are counted at the fake, which
 * is how reads from the cache are told from new ones.
 */
#include "app/market/hub_sales_velocity.hpp"

#include <algorithm>
#include <future>

#include <nlohmann/json.hpp>

#include "app/prefs/core_prefs.hpp"
#include "market_fixture.hpp"

namespace brelvix::app {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// One day's trade, `days_back` days before the test's today (2026-08-18).
json trade_day(int days_back, double volume) {
  return {{"date", domain::date_days_before("2026-08-18", days_back)}, {"average", 10.0}, {"volume", volume},
          {"highest", 11.0}, {"lowest", 9.0}, {"order_count", 3}};
}

class VelocityTest : public MarketTest {
 protected:
  VelocityTest() {
    // Every other type has traded nothing (an empty history is an answer ESI gives).
    fake_.on("GET", "/markets/10000002/history", testing::json_answer("[]"));
    fake_.on("GET", "/markets/10000043/history", testing::json_answer("[]"));
  }

  // An answer for one type id takes precedence over the fixture's empty history for the whole
  // region.
  void history(int64_t region, int64_t type_id, const json& days) {
    fake_.on_query("GET", "/markets/" + std::to_string(region) + "/history", {{"type_id", std::to_string(type_id)}},
                   testing::json_answer(days.dump()));
  }

  // The progress texts, sorted: the workers report in any order.
  std::expected<SalesVelocity, std::string> fetch(std::span<const int64_t> types, std::vector<std::string>& reports) {
    // The callback runs on the worker threads, so adding to the shared list needs a lock.
    std::mutex mutex;
    auto velocity = fetch_hub_sales_velocity(types, [&](std::string_view text) {
      std::lock_guard lock(mutex);
      reports.emplace_back(text);
    });
    // The order is that of text, so "100 / 120" comes before "50 / 120".
    std::ranges::sort(reports);
    return velocity;
  }

  size_t history_requests(int64_t type_id) {
    size_t count = 0;
    for (const auto& request : fake_.requests("GET", "/markets/10000002/history")) {
      if (request.param("type_id") == std::to_string(type_id)) ++count;
    }
    return count;
  }
};

TEST_F(VelocityTest, SixWorkersReportEveryFiftiethTypeAndKeepOnlyTypesWithDaysInTheWindow) {
  std::vector<int64_t> types;
  for (int64_t type_id = 1000; type_id < 1120; ++type_id) types.push_back(type_id);
  // Both copies of type 34 are among the first six types, so they are in flight together.
  types[0] = 34;
  types[1] = 34;  // listed twice, and both asked at once (below), before either is cached
  types[9] = 35;
  // Only the days 3 and 1 back fall in the window: (300 + 600) / 30 = 30 a day. The million traded
  // 40 days back would swamp that if it were counted.
  history(10000002, 34, json::array({trade_day(40, 1e6), trade_day(3, 300), trade_day(1, 600)}));
  // Day 31 is just outside the window, so this type gets no entry at all, not an entry of zero.
  history(10000002, 35, json::array({trade_day(31, 500), trade_day(45, 500)}));

  std::vector<std::string> reports;
  // Answers are held until six requests wait together. Released earlier, the first type 34 could
  // be cached before the second one asks, and the count of two below would no longer be certain.
  fake_.hold_answers();
  auto running = std::async(std::launch::async, [&] { return fetch(types, reports); });
  ASSERT_TRUE(fake_.wait_for_in_flight(6));
  fake_.release_answers();
  auto velocity = running.get();

  ASSERT_TRUE(velocity) << velocity.error();
  EXPECT_EQ(reports, (std::vector<std::string>{"Checking how fast items sell in Jita… 0 / 120",
                                               "Checking how fast items sell in Jita… 100 / 120",
                                               "Checking how fast items sell in Jita… 50 / 120"}));
  ASSERT_EQ(velocity->size(), 1u) << "no day in the window, no entry; one entry for a type listed twice";
  EXPECT_EQ(velocity->at(34).avg_daily_volume, 30.0);
  EXPECT_EQ(history_requests(34), 2u);
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/history"), 120u);
  EXPECT_EQ(fake_.peak_in_flight(), 6u) << "six at once, never more";

  // Eleven hours is still inside the twelve, and the recorded requests are cleared so that the
  // count covers the second run alone.
  clock_.advance(11h);
  fake_.clear_requests();
  std::vector<std::string> again;
  ASSERT_TRUE(fetch(types, again));
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/history"), 0u) << "a rescan within 12 hours reads the cache";
}

// Not even a "0 / 0" text is reported.
TEST_F(VelocityTest, AnEmptyListSendsAndReportsNothing) {
  std::vector<std::string> reports;
  auto velocity = fetch({}, reports);
  ASSERT_TRUE(velocity);
  EXPECT_TRUE(velocity->empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(fake_.requests().empty());
}

TEST_F(VelocityTest, TheChosenMarketHubsRegionIsRead) {
  ASSERT_TRUE(set_market_hub(60008494));
  // One day of 90 is spread over the 30 days of the window, which gives 3.0.
  history(10000043, 34, json::array({trade_day(2, 90)}));
  std::vector<std::string> reports;
  const int64_t types[] = {34};
  auto velocity = fetch(types, reports);
  ASSERT_TRUE(velocity);
  EXPECT_EQ(velocity->at(34).avg_daily_volume, 3.0);
  EXPECT_EQ(reports, std::vector<std::string>{"Checking how fast items sell in Amarr… 0 / 1"});
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/history"), 0u);
}

}  // namespace
}  // namespace brelvix::app
