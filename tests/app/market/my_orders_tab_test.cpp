// The My orders tab against the fake ESI: each pilot's orders at the hub judged against the
// others' best prices, re-priced marks, and the pilots whose orders can't be read.
#include "app/market/my_orders_tab.hpp"

#include <fstream>

#include "app/market/flip_finder_page.hpp"
#include "app/market/market_copy_buttons.hpp"
#include "app/market/market_marks.hpp"
#include "base/format.hpp"
#include "own_orders_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;
constexpr int64_t UNKNOWN_TYPE = 999999;  // not in the universe, and ESI names nothing

// The price to beat is text because the page must carry these exact digits in its attributes,
// trailing zeros included.
struct StandingCase {
  const char* label;
  int64_t type_id;
  json own;  // Ava's order
  json others;  // the rest of the book (Ava's own order is in it too)
  std::string status;
  std::string status_class;
  std::string price_to_beat;  // empty for "—"
};

class MyOrdersTabTest : public OwnOrdersTest {
 protected:
  // Prices to beat move one step in four significant digits. Above 100.01 the step is 0.1, giving
  // 100.10; below 99.99 it is 0.01, giving 99.98. Going down from 100 or 1000 uses the finer step
  // beneath, so 99.99 and 999.90. Above 12,345,678 the next step is 12,350,000. A lead of 0.004
  // doesn't count as outbid. Each case has its own type, so the books don't mix.
  std::vector<StandingCase> cases() {
    return {
        {"buy within half a cent", 34, own(1001, 34, 100, true), book(34, {{100.004, true}}), "Best", "good", ""},
        {"buy outbid", 35, own(1002, 35, 100, true), book(35, {{100.01, true}, {101, false}}), "Outbid", "bad",
         "100.10"},
        {"sell undercut by a cent", 36, own(1003, 36, 100, false), book(36, {{99.99, false}}), "Undercut", "bad",
         "99.98"},
        {"sell undercut at a round price", 37, own(1004, 37, 100.5, false), book(37, {{100, false}}), "Undercut",
         "bad", "99.99"},
        {"sell undercut at a thousand", 11399, own(1005, 11399, 1200, false), book(11399, {{1000, false}}),
         "Undercut", "bad", "999.90"},
        {"buy outbid by millions", 1230, own(1006, 1230, 12'000'000, true), book(1230, {{12'345'678, true}}), "Outbid",
         "bad", "12350000.00"},
        {"sell without other sellers", 44992, own(1007, 44992, 100, false), book(44992, {{90, true}}), "Best", "good",
         ""},
        {"buy without other buyers", 587, own(1008, 587, 100, true), book(587, {{120, false}}), "Best", "good", ""},
    };
  }
  // The competitors' orders at the hub, plus one of theirs elsewhere that would beat anything.
  static json book(int64_t type_id, std::vector<std::pair<double, bool>> orders) {
    json listing = json::array();
    // Ids start from the type, as 341 and 342 for type 34, which keeps them distinct from the
    // pilots' own order ids.
    int64_t id = type_id * 10;
    for (auto [price, is_buy] : orders) listing.push_back(listed(++id, type_id, price, is_buy));
    // A buy at a billion and a sell at a cent, both at another station. If the station were
    // ignored, no order of Ava's would be judged best.
    listing.push_back(listed(++id, type_id, 1e9, true, PERIMETER_STATION));
    listing.push_back(listed(++id, type_id, 0.01, false, PERIMETER_STATION));
    return listing;
  }
};

// One render covers everything: the cases above for Ava, a failing book, an unnamed type, an order
// elsewhere, and a second and third pilot.
TEST_F(MyOrdersTabTest, EachOrderAtTheHubIsJudgedAgainstTheOthersBestPrice) {
  sign_in({pilot(AVA, "Ava O'Neil", true), pilot(BO, "Bo"), pilot(CY, "Cy", false, true)});
  json ava = json::array();
  for (StandingCase& c : cases()) {
    ava.push_back(c.own);
    json listing = c.others;
    listing.push_back(c.own);  // the public book lists the player's orders too
    serve_book(c.type_id, listing);
  }
  ava.push_back(own(1009, 670, 100, true));  // its book fails
  fake_.on_query("GET", "/markets/10000002/orders", {{"type_id", "670"}}, testing::json_answer("{}", 500));
  ava.push_back(own(1010, UNKNOWN_TYPE, 5, false));
  serve_book(UNKNOWN_TYPE, json::array());
  ava.push_back(own(1011, 35, 1, true, PERIMETER_STATION));  // same region, another station
  serve_orders(AVA, ava);
  // Bo's buy on Pyerite above Ava's: the two don't outbid each other, and Bo leads.
  json bo_buy = own(2001, 35, 100.5, true);
  serve_orders(BO, json::array({bo_buy}));
  serve_orders(CY, json::array({own(3001, 35, 50, true)}));
  // Replaces the Pyerite book served in the loop, now with Bo's order in it. Index 1 is the "buy
  // outbid" case. Ava must still be told 100.10, from the stranger's 100.01, and not a price above
  // Bo's 100.50.
  json pyerite = cases()[1].others;
  pyerite.push_back(cases()[1].own);
  pyerite.push_back(bo_buy);
  serve_book(35, pyerite);

  std::string body = render_my_orders_tab();
  for (const StandingCase& c : cases()) {
    int64_t order_id = c.own["order_id"];
    double price = c.own["price"];
    std::string row = row_of(body, order_id);
    // Fatal, since the checks that follow mean nothing without the row.
    ASSERT_FALSE(row.empty()) << c.label;
    EXPECT_TRUE(contains(row, fmt::format(R"(<td class="{}">{}</td>)", c.status_class, c.status))) << c.label;
    // With nothing to beat, the row copies the player's own price, while the Open button's
    // data-price stays blank.
    std::string copy = c.price_to_beat.empty() ? format_isk_2dp(price) : c.price_to_beat;
    EXPECT_TRUE(contains(row, fmt::format(R"(data-copyv="{}")", copy))) << c.label;
    EXPECT_TRUE(contains(row, fmt::format(R"(data-price="{}" title="Open)", c.price_to_beat))) << c.label;
    std::string beat_cell = c.price_to_beat.empty()
                                ? std::string("—")
                                : render_price_copy_button(std::stod(c.price_to_beat), "Copy the price to beat");
    EXPECT_TRUE(contains(row, R"(<td class="num">)" + beat_cell + "</td>")) << c.label;
    // The button to mark an order re-priced is offered only when there is a price to beat.
    EXPECT_EQ(contains(row, "✓ Re-priced"), !c.price_to_beat.empty()) << c.label;
  }
  // One row compared in full, which also fixes the escaping of the apostrophe in the cell and in
  // the attribute.
  EXPECT_EQ(row_of(body, 1002),
            R"(<tr data-key="1002" data-copyv="100.10"><td>Ava O&#39;Neil</td><td>Pyerite</td><td>buy</td>)"
            R"(<td class="num">)" + render_price_copy_button(100, "Copy your price") +
                R"(</td><td class="num">)" + render_price_copy_button(100.1, "Copy the price to beat") +
                R"(</td><td class="bad">Outbid</td><td class="acts"><span class="a"><button type="button" )"
                R"(class="mini ghost" data-open-type="35" data-open-char="Ava O&#39;Neil" data-price="100.10" )"
                R"~(title="Open the market and copy the price to beat (Enter)">Open</button><button type="button" )~"
                R"(class="mini ghost" data-mark="/flips/repriced" data-order="1002" data-type="35" )"
                R"(data-price="100.10" title="I've re-priced it: stop flagging it until the market data catches )"
                R"(up">✓ Re-priced</button></span></td></tr>)");
  // A book that can't be read must not pass for one without competitors, which would show "Best".
  EXPECT_TRUE(contains(row_of(body, 1009), R"(<td class="muted">Couldn't check</td>)"));
  EXPECT_TRUE(contains(row_of(body, 1009), R"(data-price="" title="Open)"));
  // A type that neither the universe nor ESI can name still gets its row, under "item".
  EXPECT_TRUE(contains(row_of(body, 1010), "<td>item</td><td>sell</td>"));
  EXPECT_TRUE(row_of(body, 1011).empty()) << "an order at another station of the region";
  EXPECT_TRUE(contains(row_of(body, 2001), R"(<td class="good">Best</td>)"));
  EXPECT_TRUE(row_of(body, 3001).empty()) << "a pilot who must sign in again";
  EXPECT_LT(body.find("data-key=\"1001\""), body.find("data-key=\"2001\"")) << "the main pilot first";
  EXPECT_EQ(fake_.count("GET", "/characters/2112000003/orders"), 0u);
  size_t pyerite_books = 0;
  for (const auto& request : fake_.requests("GET", "/markets/10000002/orders")) {
    // Adds one for each request about Pyerite; the same path also serves the other types' books.
    pyerite_books += request.param("type_id") == "35";
  }
  EXPECT_EQ(pyerite_books, 1u) << "one book a type, shared by the pilots";
  // No hub has been chosen in this test, so the heading names the first trade hub.
  EXPECT_TRUE(contains(body, fmt::format("<th>At {}</th>", base::escape_html(domain::TRADE_HUBS[0].name))));
  EXPECT_TRUE(contains(render_orders_screen(ScreenRequest{"orders", std::nullopt, "orders", {}}, {}),
                       R"(<tr data-key="1002" data-copyv="100.10">)"))
      << "the rail's My orders entry shows the tab";
}

// The mark hides the flag, not the order: the row stays, dimmed and still showing the price to
// beat, but loses its button.
TEST_F(MyOrdersTabTest, ARepricedOrderShowsDimmedUntilTheMarkIs1500SecondsOld) {
  sign_in({pilot(AVA, "Ava", true)});
  StandingCase outbid = cases()[1];
  serve_orders(AVA, json::array({outbid.own}));
  serve_book(35, outbid.others);
  ASSERT_TRUE(record_market_action("modify", "Ava", 35, 1002, 100.1).ok);
  clock_.advance(100s);
  std::string row = row_of(render_my_orders_tab(), 1002);
  EXPECT_TRUE(contains(row, R"(<tr data-key="1002" data-copyv="100.10" class="dim">)")) << row;
  EXPECT_TRUE(contains(row, R"(<td class="muted">Re-priced</td>)"));
  EXPECT_TRUE(contains(row, render_price_copy_button(100.1, "Copy the price to beat")));
  EXPECT_FALSE(contains(row, "✓ Re-priced"));
  // 100 + 1,400 makes exactly 1,500 seconds, the first moment at which the mark no longer counts.
  clock_.advance(1400s);
  row = row_of(render_my_orders_tab(), 1002);
  EXPECT_TRUE(contains(row, R"(<td class="bad">Outbid</td>)"));
  EXPECT_TRUE(contains(row, "✓ Re-priced"));
}

// Four pilots with four outcomes: Ava's request fails, Bo's answer is an object, Cy's order is
// shown and Dee must sign in again. One pilot's failure doesn't keep the others' rows from the
// table.
TEST_F(MyOrdersTabTest, PilotsWhoseOrdersCantBeReadAreNamedWithWhy) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy"), pilot(90000004, "Dee", false, true)});
  fake_.on("GET", "/characters/2112000001/orders", testing::json_answer(R"({"error":"boom"})", 500));
  serve_orders(BO, json::object({{"order_id", 5}}));
  serve_orders(CY, json::array({own(3001, 34, 5, true)}));
  serve_book(34, json::array());
  std::string body = render_my_orders_tab();
  EXPECT_TRUE(contains(body, R"(<tr data-key="3001")"));
  EXPECT_EQ(occurrences(body, "<tr data-key="), 1u);
  EXPECT_TRUE(contains(body, R"(<p class="bad">Couldn&#39;t read Ava&#39;s orders: ESI 500 on /characters/2112000001/orders: boom</p>)"))
      << body;
  EXPECT_TRUE(contains(
      body, R"(<p class="bad">Couldn&#39;t read Dee&#39;s orders: Dee&#39;s login has expired or was revoked. Run `brelvix login`.</p>)"))
      << "a pilot to sign in again says so, without asking ESI";
  EXPECT_EQ(fake_.count("GET", "/characters/90000004/orders"), 0u);
  EXPECT_EQ(occurrences(body, R"(<p class="bad">)"), 2u) << "a list that is no array is no failure";

  // Dee is left out and Ava now answers with an empty list, so no failure remains to explain the
  // empty table.
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo"), pilot(CY, "Cy")});
  serve_orders(AVA, json::array());
  serve_orders(CY, json::array());
  EXPECT_TRUE(contains(render_my_orders_tab(), "<tbody></tbody>")) << "no orders: an empty table";

  // The temporary stream closes at the end of the statement, so the text is on disk before the tab
  // reads the file.
  std::ofstream(home_.data() / "characters.json") << "not json";
  EXPECT_EQ(render_my_orders_tab(), "<p>Couldn't open the character file.</p>");
}

// A 503 about the datasource counts as ESI being down for everyone, unlike the 500 above, which
// concerned one pilot. Ava is asked first, and her answer settles Bo's too: he gets the same
// reason without a request.
TEST_F(MyOrdersTabTest, WhileEsiIsDownTheTabSaysSoInPlaceOfTheTableAndFillsInAfter) {
  sign_in({pilot(AVA, "Ava", true), pilot(BO, "Bo")});
  fake_.on("GET", "/characters/2112000001/orders",
           testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
  serve_orders(BO, json::array({own(3001, 34, 5, true)}));
  serve_book(34, json::array());
  std::string body = render_my_orders_tab();
  const std::string down =
      "ESI can&#39;t be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
      "temporarily unavailable).";
  EXPECT_TRUE(contains(body, "<p class=\"bad\">Couldn&#39;t read Ava&#39;s orders: " + down + "</p>")) << body;
  EXPECT_TRUE(contains(body, "<p class=\"bad\">Couldn&#39;t read Bo&#39;s orders: " + down + "</p>")) << body;
  // An empty table would read as having no orders, when in truth nobody's could be read.
  EXPECT_FALSE(contains(body, "<table>")) << "no table of no orders";
  EXPECT_EQ(fake_.count("GET", "/characters/2112000002/orders"), 0u) << "nothing is sent while ESI is down";

  serve_orders(AVA, json::array());
  // One second past the 30 the message promises, so requests go out again and Bo's order, served
  // all along, appears.
  clock_.advance(31s);
  body = render_my_orders_tab();
  EXPECT_TRUE(contains(body, R"(<tr data-key="3001")")) << body;
  EXPECT_FALSE(contains(body, R"(<p class="bad">)"));
}

}  // namespace
}  // namespace brelvix::app
