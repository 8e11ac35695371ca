// The Market hubs page on the fixture universe against the fake ESI and Fuzzwork: choosing
// the item, each hub's row, the fallback to Fuzzwork, the spread, the chart and the history
// cache.
#include "app/market/market_hubs_page.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <future>

#include "app/market/market_copy_buttons.hpp"
#include "app/prefs/core_prefs.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/chart/sparkline.hpp"
#include "fuzzwork_hours.hpp"
#include "market_fixture.hpp"
#include "support/fake_fuzzwork.hpp"
#include "support/fixture_universe.hpp"

namespace brelvix::app {
namespace {

namespace fixture = testing::fixture;
using nlohmann::json;
using testing::json_answer;

constexpr std::string_view DASH = "—";
// The mark for a hub where ESI's orders didn't answer and Fuzzwork had nothing, as at Dodixie
// below. A plain dash means a source did answer but gave no usable price on that side.
constexpr std::string_view NO_DATA =
    R"(<span class="muted" title="ESI is down and Fuzzwork doesn't track this hub: see Last day">no data</span>)";
// Only the opening of the paragraph, enough to count how often it appears.
constexpr std::string_view WARNING = R"(<p class="warnc small">ESI's market orders aren't answering)";

// Orders built here share order_id 1 and type 34, so only price, side and station tell them apart.
json order(double price, bool buy, int64_t station) {
  return {{"order_id", 1}, {"type_id", 34}, {"price", price}, {"is_buy_order", buy}, {"location_id", station}};
}

// A day without a lowest or highest leaves the key out of the JSON instead of sending null. The
// chart then has to fill the gap from the average.
json day(std::string date, double average, double volume, std::optional<double> lowest = std::nullopt,
         std::optional<double> highest = std::nullopt) {
  json row = {{"date", std::move(date)}, {"average", average}, {"volume", volume}, {"order_count", 3}};
  if (lowest) row["lowest"] = *lowest;
  if (highest) row["highest"] = *highest;
  return row;
}

// The cells go in as ready HTML, without escaping, so callers pass rendered buttons, DASH or
// NO_DATA.
std::string row(std::string_view hub, std::string_view sell, std::string_view buy, std::string_view last_day,
                std::string_view volume) {
  return fmt::format(
      R"(<tr><td>{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td>)"
      R"(<td class="num">{}</td></tr>)",
      hub, sell, buy, last_day, volume);
}

// Expected buttons come from the page's own renderer. The tests therefore check which price lands
// in which cell, not the button's markup.
std::string sell(double price) { return render_price_copy_button(price, "Copy the sell price"); }
std::string buy(double price) { return render_price_copy_button(price, "Copy the buy price"); }
// The title is the date alone, or the date with its low and high when the day has both. The `~`
// delimiter is needed because the text contains `)"`, which would end a plain raw string.
std::string last_day(std::string_view title, double average) {
  return fmt::format(R"~(<span title="Average trade price on {} (whole region)">{}</span>)~", title,
                     render_price_copy_button(average, "Copy the last day's average"));
}

// Tests set the answers with orders(), history() and fuzzwork_, render with page(), then look at
// the HTML or at the requests the fake has seen.
class MarketHubsPageTest : public MarketTest {
 protected:
  // The clock moves before anything is rendered, so tests here count time from that later moment
  // and not from TEST_NOW. EXPECT is used because a fatal assertion can't return from a
  // constructor.
  MarketHubsPageTest() {
    clock_.advance(past_earlier_fuzzwork_answers());
    EXPECT_TRUE(testing::install_fixture_universe(core::universe_db_path()));
  }
  std::string page(QueryMap query) {
    return render_market_screen(ScreenRequest{"market", std::nullopt, std::nullopt, std::move(query)}, {});
  }
  // Takes one JSON array per page of the answer. The spread test calls it again for the same
  // region in each case and relies on the latest answers being the ones served.
  void orders(int64_t region, std::vector<json> pages) {
    std::vector<std::string> bodies;
    for (const json& page : pages) bodies.push_back(page.dump());
    fake_.on_pages("GET", fmt::format("/markets/{}/orders", region), std::move(bodies), {{"type_id", "34"}});
  }
  // Regions that get no history here answer 404, which the page must treat as no trading days.
  void history(int64_t region, const json& days) {
    fake_.on_query("GET", fmt::format("/markets/{}/history", region), {{"type_id", "34"}}, json_answer(days.dump()));
  }

  // Built on the base class's fake_, which is constructed before it and destroyed after it.
  testing::FakeFuzzwork fuzzwork_{fake_};
};

// An exact name wins over other matches, ignoring case and outer spaces; failing that, a single
// match is quoted. A readable type_id outranks q, so "+34" gives Tritanium although q says Rifter.
TEST_F(MarketHubsPageTest, TheItemIsTheOneNamedTheOnlyOneFoundOrTheOneAskedFor) {
  struct Case {
    QueryMap query;
    std::optional<std::string> heading;  // none: no quote
  };
  const Case cases[] = {
      {{{"q", " RIFTER "}}, "<h3>Rifter</h3>"},  // among Rifter and Rifter Blueprint
      {{{"q", "rifter blu"}}, "<h3>Rifter Blueprint</h3>"},
      {{{"q", "Rifte"}}, std::nullopt},  // two found, neither named
      {{{"q", "zzz"}}, std::nullopt},
      {{{"type_id", "abc"}}, std::nullopt},
      {{{"type_id", "34"}}, "<h3>Tritanium</h3>"},
      {{{"q", "Rifter"}, {"type_id", "+34"}}, "<h3>Tritanium</h3>"},
  };
  for (const Case& c : cases) {
    std::string body = page(c.query);
    std::string label;
    for (const auto& [key, value] : c.query) label += key + "=" + value + " ";
    // An <h3> appears only with a quote, so this also catches a quote where none is wanted.
    EXPECT_EQ(contains(body, "<h3>"), c.heading.has_value()) << label;
    if (c.heading) {
      EXPECT_TRUE(contains(body, *c.heading)) << label;
    }
  }
  // With two matches the page lists them with links by type_id instead of picking one.
  EXPECT_TRUE(contains(page({{"q", "Rifte"}}), R"(<tr><td>Rifter</td><td class="num">587</td><td>)"
                                               R"(<a href="/market?type_id=587">Quote</a></td></tr>)"));
  // The quotes above have already sent requests, so they are cleared before checking that a search
  // without a quote sends none.
  fake_.clear_requests();
  EXPECT_EQ(page({{"q", "<"}}), "<section class=\"panel\"><header><h2>Market hubs</h2></header><div class=\"scroll\">\n"
                                 "        <form method=\"get\" action=\"/market\"><input name=\"q\" value=\"&lt;\" "
                                 "placeholder=\"Item name\">\n        <button class=\"btn sm\">Find</button></form>\n"
                                 "        \n        <table><tbody></tbody></table>\n        </div></section>");
  EXPECT_TRUE(fake_.requests().empty());
}

// Five hubs in one render, with a different source or gap at each. Volume is the traded units
// spread over 30 days: Jita's 100 + 200 + 0 gives 10.
TEST_F(MarketHubsPageTest, EachHubsRowFromItsStationsOrdersOrFromFuzzwork) {
  // Jita: the cheapest sell at the station is on page 2 of 2; orders elsewhere don't count.
  orders(fixture::THE_FORGE, {json::array({order(6, false, fixture::JITA_STATION), order(1, false, 60000001),
                                           order(4, true, fixture::JITA_STATION)}),
                              json::array({order(5, false, fixture::JITA_STATION), order(9, true, 60000001)})});
  // Three trading days of 300 units; the last one traded nothing.
  history(fixture::THE_FORGE, json::array({day("2025-03-29", 5.1, 100, 5, 5.2), day("2025-03-30", 5.2, 200, 5.1),
                                           day("2025-03-31", 5.3, 0, 5, 5.4)}));
  // Amarr's orders don't answer; Fuzzwork has its buy side only.
  fuzzwork_.set_aggregate(fixture::AMARR_STATION, 34,
                          json{{"sell", {{"min", "5.5"}, {"orderCount", "0"}}},
                               {"buy", {{"max", "5.8"}, {"orderCount", "3"}}}});
  // 30 units over 30 days show as 1. This day has both a low and a high, so the tooltip gains the
  // range, which Jita's 2025-03-30 lacks for want of a highest.
  history(fixture::DOMAIN, json::array({day("2025-03-31", 5.5, 30, 5.4, 5.6)}));
  // Dodixie's don't answer either, and Fuzzwork has nothing there.
  // Rens answers an object.
  fake_.on_query("GET", "/markets/10000030/orders", {{"type_id", "34"}}, json_answer(R"({"error":"odd"})"));
  // Hek sells at 0.
  orders(fixture::METROPOLIS,
         {json::array({order(0, false, fixture::HEK_STATION), order(5.1, true, fixture::HEK_STATION)})});

  std::string body = page({{"type_id", "34"}});
  EXPECT_TRUE(contains(body, "<h3>Tritanium</h3><p>no haul</p>")) << body;  // Hek's lowest sell is 0
  // Two hubs, Amarr and Dodixie, went without ESI's orders, yet the warning is given once for the
  // page.
  EXPECT_EQ(occurrences(body, WARNING), 1u);
  const std::string rows[] = {
      row("Jita", sell(5), buy(4), last_day("2025-03-30", 5.2), "10"),
      row("Amarr", DASH, buy(5.8), last_day("2025-03-31, low 5.40 – high 5.60", 5.5), "1"),
      row("Dodixie", NO_DATA, NO_DATA, DASH, "0"),
      row("Rens", DASH, DASH, DASH, "0"),
      row("Hek", DASH, buy(5.1), DASH, "0"),
  };
  // Matching the whole table body fixes the order of the hubs and rules out extra rows.
  EXPECT_TRUE(contains(body, "<tbody>" + rows[0] + rows[1] + rows[2] + rows[3] + rows[4] + "</tbody>")) << body;
  // The chart keeps the day without trades that the last-day cell skips. The missing highest of
  // 2025-03-30 becomes its average, 5.2.
  const std::vector<domain::SparkPoint> points = {
      {"2025-03-29", 5.1, 5, 5.2}, {"2025-03-30", 5.2, 5.1, 5.2}, {"2025-03-31", 5.3, 5, 5.4}};
  EXPECT_TRUE(contains(body, domain::render_sparkline("30 days in The Forge", points)));
}

// Jita's sell at 100 is the cheapest throughout. Amarr buying at 120 gives (120 - 100) / 100 =
// 20%, and at 98 it gives -2%, shown as a loss. In the last case Jita also has the best buy, and
// the page doesn't go on to Amarr's 98 as second best.
TEST_F(MarketHubsPageTest, TheSpreadIsTheBestBuyOverTheCheapestSellElsewhere) {
  struct Case {
    double amarr_buy;
    double jita_buy;
    const char* want;
  };
  const Case cases[] = {{120, 90, "<p>20.0% before fees</p>"},
                        {98, 90, "<p>-2.0% before fees</p>"},
                        {98, 130, "<p>no haul</p>"}};  // Jita sells cheapest and buys best
  for (const Case& c : cases) {
    orders(fixture::THE_FORGE, {json::array({order(100, false, fixture::JITA_STATION),
                                             order(c.jita_buy, true, fixture::JITA_STATION)})});
    orders(fixture::DOMAIN, {json::array({order(110, false, fixture::AMARR_STATION),
                                          order(c.amarr_buy, true, fixture::AMARR_STATION)})});
    // The clock stands still between cases, so this also needs the orders to be read again on each
    // render.
    EXPECT_TRUE(contains(page({{"type_id", "34"}}), c.want)) << c.want;
  }
}

TEST_F(MarketHubsPageTest, TheChartIsTheHomeRegionsWindow) {
  history(fixture::HEIMATAR, json::array({day("2025-03-30", 7, 10, 6, 8), day("2025-03-31", 7.5, 10)}));
  history(fixture::THE_FORGE, json::array({day("2025-03-31", 5, 10)}));
  // The Forge is the home region until a hub is chosen, and its single day is too few for a chart.
  // Heimatar's two days must not be used instead.
  EXPECT_TRUE(contains(page({{"type_id", "34"}}), "Not enough trading history for 30 days in The Forge."));
  ASSERT_TRUE(set_market_hub(fixture::RENS_STATION));
  // The second day has neither low nor high, so both become its average of 7.5.
  EXPECT_TRUE(contains(page({{"type_id", "34"}}),
                       domain::render_sparkline("30 days in Heimatar",
                                                {{"2025-03-30", 7, 6, 8}, {"2025-03-31", 7.5, 7.5, 7.5}})));
}

// Only the request counts matter here, so the rendered pages are dropped.
TEST_F(MarketHubsPageTest, HistoryIsKeptTwelveHoursAndAFailureNotAtAll) {
  history(fixture::THE_FORGE, json::array({day("2025-03-31", 5, 10)}));
  page({{"type_id", "34"}});
  page({{"type_id", "34"}});
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/history"), 1u);
  EXPECT_EQ(fake_.count("GET", "/markets/10000043/history"), 2u);  // 404: asked on every render
  // One second past twelve hours, which are 43,200 seconds.
  clock_.advance(std::chrono::seconds(43201));
  page({{"type_id", "34"}});
  EXPECT_EQ(fake_.count("GET", "/markets/10000002/history"), 2u);
}

// With answers held back, a page that asked the hubs in turn would never have more than one
// request open, and the wait for five would fail.
TEST_F(MarketHubsPageTest, TheFiveHubsAreAskedAtOnce) {
  fake_.hold_answers();
  auto rendered = std::async(std::launch::async, [&] { return page({{"type_id", "34"}}); });
  // EXPECT and not ASSERT: leaving early would destroy the future, which waits for its thread
  // while the answers are still held. For the same reason the release comes before get().
  EXPECT_TRUE(fake_.wait_for_in_flight(5));
  fake_.release_answers();
  EXPECT_TRUE(contains(rendered.get(), "<h3>Tritanium</h3>"));
}

TEST_F(MarketHubsPageTest, WithoutAnEsiClientTheQuoteSaysSo) {
  testing::ScopedEnv no_contact{"EVE_CONTACT", ""};
  // The configuration has to be read again after the variable changes, or the page would still see
  // the earlier contact.
  core::config_reload();
  std::string body = page({{"type_id", "34"}});
  EXPECT_TRUE(contains(body, "\n        <p class=\"bad\">Couldn't reach ESI.</p>\n")) << body;
  // Fuzzwork sits on the same fake, so this shows that it isn't asked as a fallback either.
  EXPECT_TRUE(fake_.requests().empty());
}

}  // namespace
}  // namespace brelvix::app
