// The Staples tab against the fake ESI: the add form, the suggestions from the pilots'
// trades, the rows and what an evaluation error leaves of the page.
#include "app/market/staples_tab.hpp"

#include "app/market/flip_finder_page.hpp"
#include "app/market/market_copy_buttons.hpp"
#include "core/settings.hpp"
#include "own_orders_fixture.hpp"

#include <SQLiteCpp/Database.h>

namespace brelvix::app {
namespace {

using nlohmann::json;

// Renders the Staples tab and checks its HTML piece by piece. Trades written to the wallet give
// the suggestions their profits, while the stored preference and the fake ESI's books decide the
// rows. The helpers cut out one staple's row or count the suggestion forms, so a test can look at
// one part of the page. Much of the markup is compared literally, spaces and line breaks included,
// so a change to the page's wording or layout has to be made here too.
class StaplesTabTest : public StaplesTest {
 protected:
  // One unit bought at 1 ISK and sold at `profit` + 1 within the window.
  void profitable_trade(int64_t type_id, double profit) {
    // The buy is dated a day before the sale. Fees are zero in this fixture, so the difference is
    // exactly `profit`: 2'000'000 is bought at 1 and sold at 2'000'001.
    transaction("2026-08-10T10:00:00Z", type_id, 1, 1, true);
    transaction("2026-08-11T10:00:00Z", type_id, 1, profit + 1, false);
  }
  // The connection closes on return, so the page rendered afterwards reads the change.
  void universe_sql(const std::string& sql) {
    SQLite::Database db(core::universe_db_path().string(), SQLite::OPEN_READWRITE);
    db.exec(sql);
  }
  // `name` must be given as the page writes it, with HTML escapes. The 5 is the length of `</tr>`,
  // and an absent row gives an empty string.
  static std::string staple_row_of(const std::string& body, std::string_view name) {
    size_t at = body.find(fmt::format("<tr><td>{}</td>", name));
    if (at == std::string::npos) return {};
    return body.substr(at, body.find("</tr>", at) + 5 - at);
  }
  // The class and the hidden input right behind it set a suggestion apart: the typed add form has
  // the extra class `staple-add`, and a Remove button posts to another address.
  static size_t suggestion_count(const std::string& body) {
    return occurrences(body, R"(<form method="post" action="/staples/add" class="inline"><input type="hidden")");
  }
};

TEST_F(StaplesTabTest, WithoutStaplesTheTableSaysSoAndTheSuggestionsShow) {
  // The smaller profit goes in first and under the lower type id, so Pyerite can lead only by its
  // profit. Mexallon stays one ISK short of a million.
  profitable_trade(34, 2'000'000);
  profitable_trade(35, 5'000'000);
  profitable_trade(36, 999'999);
  std::string body = render_staples_tab();
  EXPECT_TRUE(body.starts_with(
      "<section class=\"panel\"><header><h2>Staples</h2></header><div class=\"scroll\">\n        <p class=\"muted "
      "small\">Kept on buy while the price stays within 10% of what you paid and the margin stays at least 5%. Due "
      "staples lead the trade ticket.</p>\n        <form method=\"post\" action=\"/staples/add\" class=\"inline "
      "staple-add\">\n        <input name=\"item\" placeholder=\"Item name\" list=\"staple-types\" "
      "autocomplete=\"off\" required>\n        <datalist id=\"staple-types\"></datalist>\n        <button class=\"btn "
      "sm\">Add staple</button></form>\n        <script>"))
      << body;
  EXPECT_TRUE(contains(body, "\n        </script><form method=\"post\" action=\"/staples/add\" class=\"inline\">"
                             "<input type=\"hidden\" name=\"type_id\" value=\"35\"><input type=\"hidden\" "
                             "name=\"name\" value=\"Pyerite\"><button class=\"btn sm\">Add Pyerite</button> "
                             "<span class=\"muted small\">"));
  EXPECT_LT(body.find("value=\"35\""), body.find("value=\"34\"")) << "the most profit first";
  EXPECT_EQ(suggestion_count(body), 2u) << "under a million is no suggestion";
  // The table is drawn even without staples, its single cell spanning the seven columns of the
  // header.
  EXPECT_TRUE(body.ends_with(
      "\n        <table><thead><tr><th>Item</th><th>Status</th><th class=\"num\">Buy</th><th "
      "class=\"num\">Margin</th><th class=\"num\">ISK/day</th><th>Why</th><th></th></tr></thead>\n        "
      "<tbody><tr><td colspan=\"7\">No staples yet. Add a type id, or pin one of the suggestions.</td></tr>"
      "</tbody></table></div></section>"));
}

// Covers the three statuses on one page: Tritanium has both sides and no order, Mexallon an open
// buy, and Pyerite no bid to trade against.
TEST_F(StaplesTabTest, EachStapleShowsItsStatusPriceMarginProfitAndAdvice) {
  // The name is stored with raw markup, and the page has to escape it when it writes the row.
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"},"35":{"name":"Pyerite <b>"},
      "36":{"name":"Mexallon"}})")));
  serve_book(34, json::array({listed(1, 34, 99.99, true), listed(2, 34, 120, false)}));
  serve_book(35, json::array({listed(3, 35, 120, false)}));
  serve_book(36, json::array({listed(4, 36, 99.99, true), listed(5, 36, 120, false)}));
  serve_history(34, 30000);
  serve_orders(AVA, json::array({own(9, 36, 99.98, true, JITA_STATION, 500)}));
  sign_in({pilot(AVA, "Ava", true)});
  profitable_trade(35, 3'000'000);  // a staple already: no suggestion

  std::string body = render_staples_tab();
  // Three million would be enough for a suggestion, so only Pyerite's place among the staples
  // keeps it out.
  EXPECT_EQ(suggestion_count(body), 0u);
  std::string due = staple_row_of(body, "Tritanium");
  // The bid of 99.99 makes the buy price 100 and the ask of 120 makes the sell price 119.9, which
  // without fees is a margin of 19.9%.
  EXPECT_TRUE(contains(due, R"(<tr><td>Tritanium</td><td class="good">due</td><td class="num">)" +
                                render_price_copy_button(100, "Copy buy price") +
                                R"(</td><td class="num">19.9%</td><td class="num">)"))
      << due;
  EXPECT_TRUE(contains(due, R"(<td>Same deal as before: put a buy order up.</td><td class="acts"><form )"
                            R"(method="post" action="/staples/remove" class="inline"><input type="hidden" )"
                            R"(name="type_id" value="34"><button class="btn sm">Remove</button></form></td></tr>)"));
  EXPECT_TRUE(contains(body, R"(<tr><td>Mexallon</td><td class="">buying</td>)"));
  EXPECT_TRUE(contains(body, R"(<td>Buy order up for 500 units.</td>)"));
  // Without a spread there is no price to copy, so a dash takes the button's place and margin and
  // profit show as zero.
  EXPECT_TRUE(contains(body, R"(<tr><td>Pyerite &lt;b&gt;</td><td class="warnc">paused</td><td class="num">—</td>)"
                             R"(<td class="num">0.0%</td><td class="num">0</td>)"));
  // Due comes first, then buying, then paused. By name Tritanium would be last.
  EXPECT_LT(body.find("Tritanium"), body.find("Mexallon"));
  EXPECT_LT(body.find("Mexallon"), body.find("Pyerite"));
  EXPECT_TRUE(contains(render_flips_screen(ScreenRequest{"flips", std::nullopt, "staples", {}}, {}),
                       "<tr><td>Tritanium</td>"))
      << "the frame shows the tab";
}

// Such a row can't send a type id, so its button sends `key` with the stored text, which the
// remove action matches exactly. That is why the leading space of the second key must survive in
// the form. Its value is no object, so the key also serves as its name.
TEST_F(StaplesTabTest, AKeyThatIsNoTypeIdShowsWithItsRemoveButton) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"abc": {"name": "Old <note>"}, " 7\"": 1})")));
  std::string body = render_staples_tab();
  // An entry that can't be priced still counts as a staple, so the message for an empty table must
  // not appear.
  EXPECT_FALSE(contains(body, "No staples yet"));
  EXPECT_TRUE(contains(
      body, R"(<tr><td>Old &lt;note&gt;</td><td class="bad">no type id</td><td class="num">—</td><td class="num">—</td>)"
            R"(<td class="num">—</td><td>&quot;abc&quot; isn&#39;t a type id, so it can&#39;t be priced. Remove it and )"
            R"(add the item again.</td><td class="acts"><form method="post" action="/staples/remove" class="inline">)"
            R"(<input type="hidden" name="key" value="abc"><button class="btn sm">Remove</button></form></td></tr>)"))
      << body;
  EXPECT_TRUE(contains(body, R"(<tr><td> 7&quot;</td>)"));
  EXPECT_TRUE(contains(body, R"(<input type="hidden" name="key" value=" 7&quot;">)"));
}

TEST_F(StaplesTabTest, AtMostEightSuggestionsWithTheirNamesEscaped) {
  // The suggestion takes its name from the universe. The quotes must be escaped in the hidden
  // field, where they would otherwise end the attribute early.
  universe_sql(R"(UPDATE market_types SET name = 'Tritanium "Pure"' WHERE id = 34)");
  int64_t types[] = {34, 35, 36, 37, 11399, 1230, 44992, 587, 11371, 670, 2873, 439};
  double profit = 20'000'000;
  // Lowered before use, so profits run from 19 million down to 8 million. The whole list clears
  // the million needed, and only the cap cuts it: 11371, ninth at 11 million, is the first left
  // out.
  for (int64_t type_id : types) profitable_trade(type_id, profit -= 1'000'000);
  std::string body = render_staples_tab();
  EXPECT_EQ(suggestion_count(body), 8u);
  EXPECT_TRUE(contains(body, R"(<input type="hidden" name="name" value="Tritanium &quot;Pure&quot;"><button )"
                             R"(class="btn sm">Add Tritanium &quot;Pure&quot;</button>)"));
  EXPECT_TRUE(contains(body, R"(value="44992">)")) << "the eighth";
  EXPECT_FALSE(contains(body, R"(value="11371">)")) << "the ninth";
}

// The form stays, so items can still be added. The error follows its script directly, where
// suggestions would otherwise begin, and the introduction and the table are dropped.
TEST_F(StaplesTabTest, AnEvaluationErrorShowsUnderTheAddForm) {
  ASSERT_TRUE(core::pref_put("staples", json::parse(R"({"34":{"name":"Tritanium"}})")));
  app_sql("DROP TABLE transactions");
  std::string body = render_staples_tab();
  EXPECT_TRUE(contains(body, "\n        </script><p class=\"bad\">")) << body;
  EXPECT_TRUE(body.ends_with("</p></div></section>"));
  EXPECT_FALSE(contains(body, "<table>"));
  EXPECT_FALSE(contains(body, "Kept on buy"));
}

}  // namespace
}  // namespace brelvix::app
