// The Flip finder's frame: the tab chosen, the status line, the hub select and the chart.
#include "app/market/flip_finder_page.hpp"

#include <fmt/format.h>

#include "app/prefs/core_prefs.hpp"
#include "core/settings.hpp"
#include "domain/chart/sparkline.hpp"
#include "market_fixture.hpp"
#include "market_tabs_fixture.hpp"

namespace brelvix::app {
namespace {

using testing::FakeResponse;

// Renders whole screens from what a test has planted in the shared scan slot and from the fake
// ESI's answers. The hub comes from a stored setting, so a test sets it before it renders.
class FlipFinderPageTest : public MarketTest {
 protected:
  // An empty optional stands for an address without a tab, which is a different case from an empty
  // word.
  std::string page(std::optional<std::string> tab, QueryMap query = {}) {
    return render_flips_screen(ScreenRequest{"flips", std::nullopt, std::move(tab), std::move(query)}, {});
  }
  // Replaces the slot's whole state, so nothing from an earlier plant in the same test survives.
  // The lock is released on return, before the test goes on to render.
  void plant(FlipScan scan, bool running = false, std::string status = "", std::string error = "") {
    LockedFlipScan slot = lock_flip_scan();
    slot.state = {running, std::move(status), std::move(error), std::move(scan)};
  }
  static FakeResponse json_body(std::string body) {
    FakeResponse answer{200, {}, std::move(body)};
    answer.content_type = "application/json";
    return answer;
  }
  // `days` days of history up to 2026-08-18, the oldest first.
  static std::vector<domain::MarketHistoryDay> history_days(int days) {
    // Counts down so that the oldest day comes first. Every figure grows with the day's age: the
    // first one is 5 for 2026-08-18 and 49 for the oldest of 45 days. No two days are alike, so a
    // chart of the wrong days can't match by chance.
    std::vector<domain::MarketHistoryDay> history;
    for (int i = days - 1; i >= 0; --i) {
      history.push_back({domain::date_days_before("2026-08-18", i), 5.0 + i, 100.0 + i, 6.0 + i, 4.0 + i});
    }
    return history;
  }
  // Answers both requests a chart needs: the days for the region 10000002, and the name that
  // becomes the panel's heading.
  void serve_history(const std::vector<domain::MarketHistoryDay>& days) {
    nlohmann::json body = nlohmann::json::array();
    // Newest first, as an answer in any order must be charted by date.
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
      body.push_back({{"date", day->date}, {"average", day->average}, {"volume", day->volume},
                      {"highest", day->highest}, {"lowest", day->lowest}, {"order_count", 1}});
    }
    fake_.on("GET", "/markets/10000002/history", json_body(body.dump()));
    fake_.on("POST", "/universe/names", json_body(R"([{"id":34,"name":"Tritanium","category":"inventory_type"}])"));
  }
  // Builds the expected chart with the page's own sparkline renderer. A match therefore proves the
  // title, the choice of days and their order, not the drawing itself.
  static std::string chart_of(const std::vector<domain::MarketHistoryDay>& days) {
    std::vector<domain::SparkPoint> points;
    for (const auto& day : days) points.push_back({day.date, day.average, day.lowest, day.highest});
    return domain::render_sparkline("30 days in The Forge · Tritanium", points);
  }
};

// The match is exact, so "Deals" with a capital falls back like an empty or absent word. The
// fallback must reach both hidden tab fields, or a submitted form would carry the unknown word on.
TEST_F(FlipFinderPageTest, AnyOtherTabWordIsTheFlipsTab) {
  plant(scan_of({sellable_row(34, "Tritanium")}));
  for (std::optional<std::string> tab : {std::optional<std::string>("Deals"), std::optional<std::string>(""),
                                         std::optional<std::string>(), std::optional<std::string>("flips")}) {
    std::string body = page(tab);
    std::string label = tab.value_or("(none)");
    EXPECT_EQ(occurrences(body, R"(<input type="hidden" name="tab" value="flips">)"), 2u) << label;
    EXPECT_TRUE(contains(body, "<h2>Flips</h2>")) << label;
  }
  std::string deals = page("deals");
  EXPECT_TRUE(contains(deals, "<h2>Deals</h2>"));
  EXPECT_EQ(occurrences(deals, R"(<input type="hidden" name="tab" value="deals">)"), 2u);
  EXPECT_TRUE(contains(page("haul"), "<h2>Hauling</h2>"));
  EXPECT_TRUE(contains(page("staples"), "<h2>Staples</h2>"));
  // My orders is drawn by a screen function of its own, yet it must carry its tab through the same
  // two fields.
  std::string orders = render_orders_screen(ScreenRequest{"orders", std::nullopt, "orders", {}}, {});
  EXPECT_EQ(occurrences(orders, R"(<input type="hidden" name="tab" value="orders">)"), 2u);
  EXPECT_TRUE(contains(orders, "<h2>My orders</h2>"));
}

TEST_F(FlipFinderPageTest, TheStatusLineSaysWhereTheScanStands) {
  // Amarr is chosen and nothing is planted yet, so the line names Amarr's region, Domain.
  ASSERT_TRUE(set_market_hub(60008494));
  EXPECT_TRUE(contains(page("flips"), "<p>No scan yet. Rescan downloads the Domain order book. The background job "
                                      "also runs every 15 minutes.</p>"));
  FlipScan jita = scan_of({});
  // Passed as a copy, since the same scan is planted again below with other states.
  plant(jita);
  EXPECT_TRUE(contains(page("flips"), R"(<p class="warnc">These results are for Jita. Rescan to price Amarr.</p>)"));
  // The scan is still Jita's while the hub is Amarr, but a running scan's progress takes the place
  // of the hub warning.
  plant(jita, true, "Checking how fast items sell… 100 / 700");
  std::string running = page("flips");
  EXPECT_TRUE(running.starts_with("<p>Checking how fast items sell… 100 / 700</p><p><a href=\"/flips\">"));
  EXPECT_FALSE(contains(running, "warnc"));
  // The error comes first on the page even though the hubs still differ, and its angle brackets
  // must be escaped.
  plant(jita, false, "", "ESI 500 on /markets/10000043/orders: <boom>");
  EXPECT_TRUE(page("flips").starts_with(R"(<p class="bad">ESI 500 on /markets/10000043/orders: &lt;boom&gt;</p>)"));
  jita.hub = domain::TRADE_HUBS[1];
  plant(jita);
  EXPECT_TRUE(page("flips").starts_with("<p><a href=\"/flips\">")) << "a current result needs no line";
}

TEST_F(FlipFinderPageTest, ExactlyTheCurrentHubIsSelected) {
  ASSERT_TRUE(set_market_hub(60011866));
  std::string body = page("flips");
  // The leading space and the closing bracket tie the match to the attribute at the end of an
  // option tag.
  EXPECT_EQ(occurrences(body, " selected>"), 1u);
  EXPECT_TRUE(contains(body, R"(<option value="60011866" selected>Dodixie</option>)"));
  // Without hubs there is no select at all, not an empty one.
  EXPECT_EQ(render_hub_select({}, domain::TRADE_HUBS[0]), "");
}

TEST_F(FlipFinderPageTest, ATypeInTheAddressChartsItsLastThirtyDays) {
  std::vector<domain::MarketHistoryDay> days = history_days(45);
  serve_history(days);
  // A leading plus is accepted, so "+34" reads as type 34.
  std::string body = page("flips", {{"type_id", "+34"}});
  EXPECT_TRUE(contains(body, "<section class=\"panel\"><header><h2>Tritanium</h2></header>"));
  // The list is oldest first, so its last thirty entries are 2026-07-20 to 2026-08-18. The fifteen
  // older days must not be drawn.
  EXPECT_TRUE(contains(body, chart_of(std::vector<domain::MarketHistoryDay>(days.end() - 30, days.end()))));
  EXPECT_TRUE(contains(body, R"(<a href="/market?type_id=34">Hub prices</a>)"));

  // Drops the requests of the render above, so the count below covers just the four refused
  // values.
  fake_.clear_requests();
  for (const char* type : {"abc", "-5", "0", ""}) {
    EXPECT_FALSE(contains(page("flips", {{"type_id", type}}), "Hub prices")) << type;
  }
  EXPECT_EQ(fake_.requests().size(), 0u) << "no type, no request";
}

TEST_F(FlipFinderPageTest, AShortHistoryIsChartedWhole) {
  std::vector<domain::MarketHistoryDay> days = history_days(12);
  serve_history(days);
  // Twelve days are fewer than the window of thirty, so all are drawn. Asking from the deals tab
  // also shows that the chart isn't tied to the flips tab.
  EXPECT_TRUE(contains(page("deals", {{"type_id", "34"}}), chart_of(days)));
}

}  // namespace
}  // namespace brelvix::app
