// The alerts the market hands the notifier: outbid and undercut orders at the hub, and due
// staples, against the fake ESI.
#include "app/market/market_alerts.hpp"

#include <fstream>

#include "app/market/market_marks.hpp"
#include "core/settings.hpp"
#include "own_orders_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class MarketAlertsTest : public StaplesTest {};

// Ava's order 11 at 100 is outbid by 100.01 at the hub. The 100.60 in Perimeter is at another
// station and Bo's 100.50 is the player's own, so neither sets the price. The price to beat it
// with is 100.10, a step of four significant digits, and the same step takes the sell order below
// 1,499,999 to 1,499,000.
TEST_F(MarketAlertsTest, OutbidAndUndercutOrdersRaiseAnAlertWithThePriceToBeat) {
  // Cy's last flag makes the check skip the pilot: no orders are requested, and Cy is returned as
  // unchecked.
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy", false, true)});
  serve_orders(AVA, json::array({own(11, 34, 100, true), own(12, 35, 1500000, false), own(13, 36, 5, true),
                                 own(14, 37, 5, true), own(15, 34, 1, true, PERIMETER_STATION)}));
  serve_orders(BO, json::array({own(21, 34, 100.5, true)}));
  fake_.on("GET", "/characters/2112000003/orders", testing::json_answer("[]"));
  // Bo's buy above Ava's is the player's own, so it outbids nobody.
  serve_book(34, json::array({listed(1, 34, 100.01, true), listed(2, 34, 100.6, true, PERIMETER_STATION),
                              own(11, 34, 100, true), own(21, 34, 100.5, true)}));
  serve_book(35, json::array({listed(3, 35, 1499999, false)}));
  // The rival is only 0.004 above Ava's 5.00, less than half a cent, so it doesn't count as
  // outbidding.
  serve_book(36, json::array({listed(4, 36, 5.004, true)}));
  fake_.on_query("GET", "/markets/10000002/orders", {{"type_id", "37"}}, testing::json_answer("{}", 404));

  OrderAlerts found = check_order_alerts();
  EXPECT_EQ(found.alerts, (AlertMap{{"order:2112000001:11", {"Ava: order outbid", "Tritanium: beat it with 100.10"}},
                                    {"order:2112000001:12", {"Ava: order undercut", "Pyerite: beat it with 1,499,000.00"}}}))
      << "a buy within half a cent, a failed book and another station raise nothing";
  EXPECT_EQ(found.unchecked_pilots, (std::set<int64_t>{CY}));
  EXPECT_EQ(fake_.count("GET", "/characters/2112000003/orders"), 0u);

  // A re-price through the dashboard quiets the order for 1500 seconds.
  ASSERT_TRUE(record_market_action("modify", "Ava", 34, 11, 100.1).ok);
  // The quiet time is tested on both sides of its end: at 1499 seconds the alert is still held
  // back, and at exactly 1500 it returns.
  clock_.advance(1499s);
  EXPECT_FALSE(check_order_alerts().alerts.contains("order:2112000001:11"));
  clock_.advance(1s);
  EXPECT_TRUE(check_order_alerts().alerts.contains("order:2112000001:11"));
}

TEST_F(MarketAlertsTest, PilotsWhoseOrdersWerentReadAreUnchecked) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy", false, true)});
  // A refused request leaves Ava's orders unknown, so she is reported as unchecked. Bo's request
  // succeeds with an object where a list belongs, which counts as read with no orders.
  fake_.on("GET", "/characters/2112000001/orders", testing::json_answer(R"({"error":"forbidden"})", 403));
  serve_orders(BO, json::object({{"order_id", 21}, {"type_id", 34}}));
  OrderAlerts found = check_order_alerts();
  EXPECT_TRUE(found.alerts.empty());
  EXPECT_EQ(found.unchecked_pilots, (std::set<int64_t>{AVA, CY})) << "a list that is not an array marks nobody";

  // With an unreadable character list no pilots are known, so there is nobody to report as
  // unchecked either.
  std::ofstream(home_.data() / "characters.json") << "not json";
  found = check_order_alerts();
  EXPECT_TRUE(found.alerts.empty());
  EXPECT_TRUE(found.unchecked_pilots.empty());
}

// All three are staples with a buy price of 99.99, but a missing sell side or a missing history is
// enough to keep a staple from being due. The alert's key is built from the type id.
TEST_F(MarketAlertsTest, EachDueStapleRaisesOneAlert) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium","added":1},
      "35":{"name":"Pyerite","added":1},"36":{"name":"Mexallon","added":1}})")));
  // Tritanium has a spread and a history, Pyerite no sellers, Mexallon no history.
  serve_book(34, json::array({listed(1, 34, 99.99, true), listed(2, 34, 120, false)}));
  serve_book(35, json::array({listed(3, 35, 99.99, true)}));
  serve_book(36, json::array({listed(4, 36, 99.99, true), listed(5, 36, 120, false)}));
  serve_history(34, 1000);
  serve_history(35, 1000);
  EXPECT_EQ(check_staple_alerts(),
            (AlertMap{{"staple:34", {"Staple due: Tritanium", "Same deal as before: put a buy order up."}}}));

  // This breaks the evaluation for a staple that was due a moment ago. It comes last because the
  // table is gone for the rest of the test.
  app_sql("DROP TABLE transactions");
  EXPECT_TRUE(check_staple_alerts().empty()) << "an evaluation that fails raises nothing";
}

}  // namespace
}  // namespace brelvix::app
