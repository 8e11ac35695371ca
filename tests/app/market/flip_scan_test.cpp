// Whole flip scans against the fake ESI: the region's pages, the pilots' own orders, the
// history of each candidate and the slot's states.
#include "app/market/flip_scan.hpp"

#include <fmt/format.h>

#include "app/jobs/esi_reruns.hpp"
#include "app/market/flip_finder_page.hpp"
#include "app/market/market_fetch.hpp"
#include "core/esi/esi_outage.hpp"
#include "domain/market/market_history.hpp"
#include "market_fixture.hpp"
#include "support/fixture_universe.hpp"
#include "support/pilot_fixtures.hpp"

namespace brelvix::app {
namespace {

namespace fixture = testing::fixture;
using nlohmann::json;
using testing::json_answer;
using namespace std::chrono_literals;

constexpr const char* REGION_ORDERS = "/markets/10000002/orders";
constexpr const char* HISTORY = "/markets/10000002/history";

// The defaults put ten units at the Jita station, so a test names a volume or station just where
// it matters.
json order(int64_t id, int64_t type, double price, bool buy, int64_t volume = 10,
           int64_t station = fixture::JITA_STATION) {
  return {{"order_id", id}, {"type_id", type},       {"price", price}, {"is_buy_order", buy},
          {"volume_remain", volume}, {"location_id", station}, {"issued", "2026-08-18T10:00:00Z"}};
}

// Thirty days of steady trade up to the test's today: 50 units a day around 200 ISK.
std::string steady_history() {
  json days = json::array();
  for (int i = 0; i < 30; ++i) {
    // The dates run back from 2026-08-18 to 2026-07-20, so the history is recent by the test's
    // clock.
    days.push_back({{"date", domain::date_days_before("2026-08-18", i)}, {"average", 200}, {"volume", 50},
                    {"highest", 210}, {"lowest", 105}, {"order_count", 20}});
  }
  return days.dump();
}

// Runs scans against canned answers. start_flip_scan works on a thread held by threads_, so a test
// joins it before reading a result, while run_flip_scan returns its outcome directly. Histories
// are set up for types 34 and 36 alone.
class FlipScanTest : public MarketTest {
 protected:
  FlipScanTest() {
    fake_.on_query("GET", HISTORY, {{"type_id", "34"}}, json_answer(steady_history()));
    fake_.on_query("GET", HISTORY, {{"type_id", "36"}}, json_answer(steady_history()));
    // Type 36 has no name in this answer, which is how the tests reach the fallback to the id.
    fake_.on("POST", "/universe/names", json_answer(R"([{"id":34,"name":"Tritanium","category":"inventory_type"}])"));
  }

  // The hub's market: type 34 a flip with ten orders of others (and the trader's own buy at
  // the top), 35 too thin with nine, 36 a deal (and a buy of a pilot that must sign in
  // again). Order 3 is listed on two pages.
  void serve_region() {
    // Orders 1 to 5 are the other traders' buys of type 34. Order 3401 tops them at 100.5 and is
    // Ana's own, so it must not set the best price.
    json one = json::array({order(1, 34, 100, true), order(2, 34, 99, true), order(3, 34, 98, true),
                            order(4, 34, 97, true), order(5, 34, 96, true), order(6, 34, 130, false, 5),
                            order(3401, 34, 100.5, true)});
    // Order 11 is at another station of the region: it counts in the total of orders but not in
    // the hub's book for type 34.
    json two = json::array({order(3, 34, 98, true), order(7, 34, 199, false), order(8, 34, 199, false),
                            order(9, 34, 199, false), order(10, 34, 199, false), order(11, 34, 99, true, 10, 60000001)});
    // Type 36 is a deal because its sell at 150 lies below the buys at 200 and 201.
    json three = json::array({order(20, 36, 200, true), order(21, 36, 150, false, 5), order(3602, 36, 201, true)});
    // Buys at 100 to 104 and sells at 105 to 108 make nine orders, one fewer than type 34 has
    // left.
    for (int i = 0; i < 9; ++i) three.push_back(order(30 + i, 35, 100 + i, i < 5));
    fake_.on_pages("GET", REGION_ORDERS, {one.dump(), two.dump(), three.dump()});
  }
  // Ana can be asked for her orders; Bo needs a new login. Bo's answer is set up all the same, so
  // that a count of zero requests shows he was skipped rather than unanswered.
  void store_pilots() {
    core::Character ana = testing::signed_in_pilot(9001, "Ana", testing::all_sso_scopes());
    ana.main = true;
    core::Character bo = testing::signed_in_pilot(9002, "Bo", testing::all_sso_scopes());
    bo.needs_relogin = true;
    testing::save_pilots({ana, bo});
    fake_.on("GET", "/characters/9001/orders", json_answer(R"([{"order_id":3401,"type_id":34,"is_buy_order":true}])"));
    fake_.on("GET", "/characters/9002/orders", json_answer(R"([{"order_id":3602}])"));
  }
  // The join must come before the read, as the start returns while the scan is still working. The
  // lock is gone again when this returns, so another start can follow.
  FlipScanState finished_scan() {
    start_flip_scan();
    threads_.join();
    return lock_flip_scan().state;
  }
  // Adds one for each history request whose type_id matches; a request without that parameter adds
  // nothing.
  size_t history_asked(const std::string& type) {
    size_t count = 0;
    for (const auto& request : fake_.requests("GET", HISTORY)) count += request.param("type_id") == type;
    return count;
  }
};

TEST_F(FlipScanTest, AScanBuildsTheHubsBooksWithoutTheOwnOrders) {
  serve_region();
  store_pilots();
  FlipScanState state = finished_scan();
  ASSERT_TRUE(state.result) << state.error;
  const FlipScan& scan = *state.result;
  EXPECT_FALSE(state.running);
  EXPECT_EQ(state.status, "Finished in 0s.");
  EXPECT_EQ(state.error, "");
  // The pages hold 7, 6 and 12 orders, 25 in all, and the repeated order 3 leaves 24. Ana's own
  // order and the one at the other station are included.
  EXPECT_EQ(scan.order_count, 24u) << "order 3 counts once";
  EXPECT_EQ(scan.book_count, 3u);
  EXPECT_EQ(scan.candidate_count, 1u) << "35 has nine orders";
  EXPECT_EQ(scan.hub, domain::TRADE_HUBS[0]);
  EXPECT_EQ(scan.trader_name, "Ana");
  EXPECT_EQ(scan.own_buy_types, (std::unordered_set<int64_t>{34}));
  EXPECT_EQ(scan.hub_prices.at(34), (domain::BestPrices{100, 130})) << "the trader's 100.5 isn't competition";
  // Had Bo's order 3602 been taken out, the best buy would be 200.
  EXPECT_EQ(scan.hub_prices.at(36), (domain::BestPrices{201, 150})) << "a pilot signed out counts as others";
  EXPECT_EQ(fake_.count("GET", "/characters/9002/orders"), 0u);

  ASSERT_EQ(scan.flips.size(), 1u);
  EXPECT_EQ(scan.flips[0].name, "Tritanium");
  // Seven buys of type 34 are listed. Ana's own and the one at the other station drop out, which
  // leaves five.
  EXPECT_EQ(scan.flips[0].buy_orders, 5);
  EXPECT_EQ(scan.flips[0].sell_orders, 5);
  std::set<std::string> deal_names;
  for (const domain::DealRow& deal : scan.deals) deal_names.insert(deal.name);
  EXPECT_EQ(deal_names, (std::set<std::string>{"36", "Tritanium"})) << "an unnamed type shows its id";
  EXPECT_EQ(history_asked("34"), 1u);
  // Type 36 isn't the one candidate counted above, but as a deal it still has its history fetched.
  EXPECT_EQ(history_asked("36"), 1u);
  EXPECT_EQ(history_asked("35"), 0u);
}

TEST_F(FlipScanTest, WithoutCandidatesTheScanStillSucceeds) {
  // A lone buy gives neither a flip nor a deal, so the scan ends with nothing to look up.
  fake_.on_pages("GET", REGION_ORDERS, {json::array({order(1, 34, 100, true)}).dump()});
  auto scan = run_flip_scan();
  ASSERT_TRUE(scan) << scan.error();
  EXPECT_TRUE(scan->flips.empty());
  EXPECT_TRUE(scan->deals.empty());
  // Called directly, the run leaves its last progress text in the slot. The "Finished" text
  // appears when the scan goes through start_flip_scan.
  EXPECT_EQ(lock_flip_scan().state.status, "Checking how fast items sell… 0 / 0");
  EXPECT_EQ(fake_.count("GET", HISTORY), 0u);
}

TEST_F(FlipScanTest, AFailedRunKeepsTheLastResultAndTheNextStartClearsItsError) {
  serve_region();
  ASSERT_TRUE(finished_scan().result);
  // Replaces the region's answer after a good scan, so the next run fails at its first download.
  fake_.on_query("GET", REGION_ORDERS, {{"order_type", "all"}}, json_answer(R"({"error":"boom"})", 500));
  FlipScanState failed = finished_scan();
  EXPECT_EQ(failed.error, "ESI 500 on /markets/10000002/orders: boom");
  EXPECT_EQ(failed.status, "");
  ASSERT_TRUE(failed.result) << "the previous scan stays";
  EXPECT_EQ(failed.result->order_count, 24u);

  start_flip_scan();
  EXPECT_EQ(lock_flip_scan().state.error, "") << "a start empties the error";
  EXPECT_TRUE(lock_flip_scan().state.running);
}

// A run that finds ESI down keeps the last result, says why, and asks for its job to run again
// as soon as ESI answers.
TEST_F(FlipScanTest, ARunThatFindsEsiDownKeepsTheLastResultAndRunsAgainOnceItAnswers) {
  // The record of an outage is kept outside this fixture, so it is cleared before the test counts
  // on a fresh one.
  core::esi_outage_forget();
  serve_region();
  ASSERT_TRUE(finished_scan().result);
  // A 503 is taken as ESI being down and gets the retry sentence, whereas the 500 in the test
  // above is reported as a plain error.
  fake_.on_query("GET", REGION_ORDERS, {{"order_type", "all"}},
                 json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  FlipScanState failed = finished_scan();
  EXPECT_EQ(failed.error,
            "ESI can't be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
            "temporarily unavailable).");
  ASSERT_TRUE(failed.result) << "the previous scan stays";
  // 12 of the 30 seconds pass, so the page must say 18. The wait is worked out when the page is
  // drawn, not read from the stored error.
  clock_.advance(12s);
  EXPECT_TRUE(render_flip_finder_page("flips", std::nullopt, {}).contains(
      R"(<p class="bad">ESI can&#39;t be reached right now and will be asked again in 18 s (HTTP 503:)"))
      << "the kept error reads as ESI's sentence of the moment";
  // The order matters: the job must be held back while ESI is down and handed out once an answer
  // has been recorded.
  EXPECT_TRUE(take_reruns_once_esi_answers().empty()) << "not while ESI is down";
  core::esi_outage_answered(fake_.base_url());
  EXPECT_EQ(take_reruns_once_esi_answers(), std::vector<std::string>{"flip-scan"});
}

TEST_F(FlipScanTest, ASecondStartWhileOneRunsDoesNothing) {
  serve_region();
  start_flip_scan();
  start_flip_scan();
  EXPECT_EQ(threads_.started(), 1u);
  threads_.join();
  size_t first_pages = 0;
  // Later pages carry a page parameter, so the requests without one count how many times the
  // download began.
  for (const auto& request : fake_.requests("GET", REGION_ORDERS)) first_pages += !request.param("page");
  EXPECT_EQ(first_pages, 1u);
}

TEST_F(FlipScanTest, AThreadThatCantStartLeavesTheSlotFree) {
  serve_region();
  // Refuses just the next thread. The running flag must be cleared on that path, because a start
  // does nothing while it is set, and the scan could then never run again.
  threads_.refuse_next(1);
  start_flip_scan();
  FlipScanState refused = lock_flip_scan().state;
  EXPECT_FALSE(refused.running);
  EXPECT_EQ(refused.error, "The scan stopped unexpectedly.");
  EXPECT_EQ(refused.status, "");
  EXPECT_TRUE(finished_scan().result) << "the next start runs";
}

TEST_F(FlipScanTest, TheDurationIsShownInWholeSeconds) {
  serve_region();
  // The region download takes 12.4 s on the scan's clock.
  fake_.on_request("GET", "/markets/10000002/orders", [this](const testing::ReceivedRequest&) {
    // Moving the clock inside the answer makes the time pass during the download, between the
    // scan's start and its end.
    clock_.advance(12400ms);
    return json_answer("[]");
  });
  FlipScanState state = finished_scan();
  EXPECT_EQ(state.status, "Finished in 12s.");
  ASSERT_TRUE(state.result);
  EXPECT_DOUBLE_EQ(state.result->duration_secs, 12.4);
  // The scan is stamped when it ends, 12.4 s after the test's start, not when it begins.
  EXPECT_DOUBLE_EQ(state.result->taken_at, static_cast<double>(TEST_NOW.count()) + 12.4);
}

}  // namespace
}  // namespace brelvix::app
