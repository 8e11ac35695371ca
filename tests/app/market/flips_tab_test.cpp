// The Flips tab over scans made by hand: which filters apply and are stored, the sizing
// against the trader's wallet, the types being bought, and the rows.
#include "app/market/flips_tab.hpp"

#include <fmt/format.h>

#include "app/market/market_copy_buttons.hpp"
#include "app/market/market_marks.hpp"
#include "core/app_db.hpp"
#include "core/settings.hpp"
#include "market_fixture.hpp"
#include "support/pilot_fixtures.hpp"
#include "market_tabs_fixture.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Renders the tab from scan_ and a query. Filters are stored as a preference, so one render can
// change what the next one shows, and the order of renders within a test matters.
class FlipsTabTest : public MarketTest {
 protected:
  // Reads scan_ afresh on each call, so a test may change the scan between two renders.
  std::string render(const QueryMap& query = {}) { return render_flips_tab(&scan_, query); }
  json stored() { return core::pref_get(FLIP_FILTERS_PREF); }

  // The value shown in a filter box.
  static std::string box(const std::string& body, std::string_view name) {
    // Finds the box by its name and reads the next value attribute after it, so name must come
    // before value in the tag. The 7 is the length of the text value=" that is skipped. A missing
    // box gives "<no box>", which keeps it apart from a box that is there but empty.
    std::string marker = fmt::format(R"(name="{}" )", name);
    size_t at = body.find(marker);
    if (at == std::string::npos) return "<no box>";
    size_t value = body.find("value=\"", at) + 7;
    return body.substr(value, body.find('"', value) - value);
  }

  // The role is what makes this pilot the trader whose wallet the sizing uses; no scopes are
  // needed for that.
  void store_trader(int64_t id, std::string name) {
    core::Character trader = testing::signed_in_pilot(id, std::move(name), {});
    trader.role = "trader";
    testing::save_pilots({trader});
  }
  // Writes the networth row straight to the app database. The default date is the test's today.
  void store_wallet(int64_t id, double wallet, std::string date = "2026-08-18") {
    auto db = core::open_app_db(core::app_db_path());
    ASSERT_TRUE(db);
    SQLite::Statement insert(*db, "INSERT INTO networth (date, character_id, wallet) VALUES (?1, ?2, ?3)");
    insert.bind(1, date);
    insert.bind(2, id);
    insert.bind(3, wallet);
    insert.exec();
  }

  FlipScan scan_ = scan_of({sellable_row(34, "Tritanium")});
};

TEST_F(FlipsTabTest, WithoutAScanThereIsNothing) { EXPECT_EQ(render_flips_tab(nullptr, {}), ""); }

TEST_F(FlipsTabTest, AResetWinsAndStoresAnEmptyDocument) {
  ASSERT_TRUE(core::pref_put(FLIP_FILTERS_PREF, json{{"min_margin", 8}}));
  // The 20 sent along with the reset must be ignored. What is stored is an empty object, not the
  // defaults written out, and the boxes then show 5 and 40.
  std::string body = render({{"reset", "1"}, {"min_margin", "20"}});
  EXPECT_EQ(stored(), json::object());
  EXPECT_EQ(box(body, "min_margin"), "5");
  EXPECT_EQ(box(body, "max_margin"), "40");
}

TEST_F(FlipsTabTest, TheFilterBarsSubmissionIsReadWithItsFallbacksAndStored) {
  // Each field tries a different fallback: "abc" becomes the default 5, 0 stock days are raised to
  // 1, and an empty maximum is stored as 0.
  std::string body = render({{"min_margin", "abc"}, {"stock_days", "0"}, {"max_margin", ""}, {"hide_junk", "on"},
                             {"hide_mine", "1"}, {"cat", "Ship"}});
  json filters = stored();
  EXPECT_EQ(filters["min_margin"], 5);
  EXPECT_EQ(filters["stock_days"], 1) << "normalised";
  EXPECT_EQ(filters["max_margin"], 0) << "an empty box is no limit";
  EXPECT_EQ(filters["hide_junk"], false) << "only 1 ticks a box";
  EXPECT_EQ(filters["hide_mine"], true);
  EXPECT_EQ(filters["hide_bait"], false) << "an unticked box isn't sent";
  EXPECT_EQ(filters["cat"], "Ship");
  EXPECT_EQ(box(body, "min_margin"), "5");
  EXPECT_EQ(box(body, "stock_days"), "1");
  // The stored 0 is shown as an empty box again, so sending the form unchanged keeps "no limit".
  EXPECT_EQ(box(body, "max_margin"), "");
  EXPECT_TRUE(contains(body, "Hiding 1 rule<")) << "one rule on";
  // A plain visit reads what was stored and changes nothing.
  std::string again = render({{"q", "trit"}});
  EXPECT_EQ(box(again, "stock_days"), "1");
  EXPECT_EQ(box(again, "q"), "trit");
  EXPECT_EQ(stored(), filters);
  // One filter field is enough to make it a submission, and the boxes that aren't sent then all
  // count as unticked.
  EXPECT_TRUE(contains(render({{"min_margin", "5"}}), "Hiding 0 rules<"));
}

TEST_F(FlipsTabTest, FiguresTableAndSummaryCountThePicks) {
  std::vector<domain::FlipRow> rows;
  for (int64_t i = 0; i < 460; ++i) rows.push_back(sellable_row(1000 + i, "Item"));
  // The last ten rows fall below the default least margin of 5, which leaves 450 picks of 460.
  // That is more than the 400 rows the table shows, so the figure and the summary must count
  // different things.
  for (size_t i = 450; i < 460; ++i) rows[i].margin_pct = 1;
  scan_ = scan_of(rows);
  std::string body = render();
  EXPECT_TRUE(contains(body, R"(<div class="big">450 <span class="muted small">of 460</span>)"));
  EXPECT_TRUE(contains(body, R"(<div class="big">300,000</div>)"));
  EXPECT_EQ(occurrences(body, "<tr data-key="), 400u);
  EXPECT_TRUE(contains(body, "<p class=\"summary\">All 400 cost <b>"));
  EXPECT_TRUE(contains(body, "7000 candidates from 15000 types, 12s, scanned 2026-08-18. Fees follow Ana."));

  scan_ = scan_of({sellable_row(1, "Thin")});
  // Ten a day is under the default least volume, so the one row is filtered out. The table then
  // shows its message and the summary line goes away.
  scan_.flips[0].daily_volume = 10;
  std::string none = render();
  EXPECT_TRUE(contains(none, R"(<tbody><tr><td colspan="14" class="muted">Nothing matches these filters. Try a lower )"
                             R"(margin or volume.</td></tr></tbody>)"));
  EXPECT_FALSE(contains(none, "class=\"summary\""));
}

TEST_F(FlipsTabTest, OrdersAreSizedAgainstTheTradersLatestWallet) {
  store_trader(7, "Ana");
  scan_ = scan_of({sellable_row(34, "Tritanium", 1000000)});
  EXPECT_FALSE(contains(render(), "wallet)")) << "no networth row, no share";
  // An older, tiny balance is added first. Sizing by it would give a budget near zero, so the
  // figures below prove that the newer row is used.
  store_wallet(7, 5, "2026-08-01");
  store_wallet(7, 1000000000);
  // 25% of 1,000,000,000 is 250,000,000, which buys 250 units at 1,000,000 each.
  ASSERT_TRUE(core::pref_put(FLIP_FILTERS_PREF, json{{"wallet_cap", 25}}));
  std::string body = render();
  EXPECT_TRUE(contains(body, "The 1 flip costs <b>250.00M</b> (25% of Ana's wallet) for about")) << body;
  EXPECT_TRUE(contains(body, render_copy_quantity_button(250)));
}

TEST_F(FlipsTabTest, TypesMarkedOrderedHideWhileTheMarkIsRecent) {
  std::vector<domain::FlipRow> rows;
  // The names run from J down to A, against the alphabet, so the list of names below must have
  // been sorted. It names eight and counts the other two.
  for (int64_t i = 0; i < 10; ++i) rows.push_back(sellable_row(100 + i, std::string(1, static_cast<char>('J' - i))));
  rows.push_back(sellable_row(200, "Kept"));
  scan_ = scan_of(rows);
  // Each mark is stamped with the current time of the clock, so moving the clock on is what ages
  // it.
  for (int64_t i = 0; i < 10; ++i) ASSERT_TRUE(record_market_action("buy", "", 100 + i, 0, 0).ok);
  clock_.advance(10min);
  std::string body = render();
  EXPECT_EQ(occurrences(body, "<tr data-key="), 1u);
  EXPECT_TRUE(contains(body, "Hiding 4 rules, 10 you're buying</summary>"));
  EXPECT_TRUE(contains(body, "<p class=\"muted small\">Buying now: A, B, C, D, E, F, G, H and 2 more.</p>"));

  // The marks are now 46 minutes old and no longer hide anything, so all eleven rows are back.
  clock_.advance(36min);
  std::string later = render();
  EXPECT_EQ(occurrences(later, "<tr data-key="), 11u);
  EXPECT_FALSE(contains(later, "Buying now"));
  // Types the scan saw the player buying stay hidden.
  scan_.own_buy_types = {100};
  EXPECT_EQ(occurrences(render(), "<tr data-key="), 10u);
}

TEST_F(FlipsTabTest, TheCategorySelectMarksOnlyAnExactMatch) {
  scan_ = scan_of({sellable_row(1, "A"), sellable_row(2, "B"), sellable_row(3, "C")});
  scan_.flips[1].category = "Ship";
  // A row without a category must not add an empty option to the select.
  scan_.flips[2].category = "";
  EXPECT_EQ(render_category_select({"Material", "Ship"}, "Ship"), "<option>Material</option><option selected>Ship</option>");
  // The lower-case word matches no category, so no option is selected. The filter still applies
  // and leaves no rows, instead of being dropped.
  std::string body = render({{"min_margin", "5"}, {"cat", "ship"}});
  EXPECT_FALSE(contains(body, "<option selected>"));
  EXPECT_TRUE(contains(body, "<option>Material</option><option>Ship</option></select>"));
  EXPECT_EQ(occurrences(body, "<tr data-key="), 0u);
}

TEST(FlipRow, ShowsTheTrendOverAndEscapedTexts) {
  struct Case { double trend; const char* cell; };
  // The colour follows the exact trend and not the rounded text: 5 and 5.01 both print +5%, but
  // just the second is good. Likewise -0.3 stays muted though it prints as -0%.
  const Case cases[] = {{5, R"(<td class="num muted">+5%</td>)"},
                        {5.01, R"(<td class="num good">+5%</td>)"},
                        {-0.3, R"(<td class="num muted">-0%</td>)"},
                        {-5.5, R"(<td class="num bad">-6%</td>)"}};
  for (const Case& c : cases) {
    domain::FlipPick pick{sellable_row(34, "Tritanium"), 100, 1e6, 300, 3e7, 3e6};
    pick.row.trend_7d_pct = c.trend;
    EXPECT_TRUE(contains(render_flip_row(pick, "Ana"), c.cell)) << c.trend;
  }
  // The zeros leave no units to buy, so the row shows "over" and dashes in place of amounts.
  domain::FlipPick over{sellable_row(34, "Salt & <Pepper>"), 100, 1e6, 0, 0, 0};
  // This flag puts the "check" badge on the row.
  over.row.bait = true;
  std::string row = render_flip_row(over, "A&B");
  // The expected text contains a closing bracket followed by a quote, which would end a plain raw
  // string, hence the ~ in the delimiter.
  EXPECT_TRUE(contains(row, R"~(title="One unit is more than the per-item budget (Cap)">over</span>)~"));
  EXPECT_TRUE(contains(row, R"(<td class="num muted">-</td><td class="num good">-</td>)"));
  EXPECT_TRUE(contains(row, R"(<a href="/flips?type_id=34">Salt &amp; &lt;Pepper&gt;</a>)"));
  EXPECT_TRUE(contains(row, R"(data-open-char="A&amp;B" data-price="100000.00")"));
  EXPECT_TRUE(contains(row, R"(data-mark="/flips/placed" data-type="34" data-price="100000.00")"));
  EXPECT_TRUE(contains(row, ">check</span>"));
}

TEST(FlipsTabNumbers, TrimmedNumbersDropTrailingZeros) {
  struct Case { double value; const char* want; };
  // 10 must keep its zero: zeros are dropped after the decimal point, not from the whole number.
  for (Case c : {Case{5, "5"}, Case{0.5, "0.5"}, Case{12.25, "12.25"}, Case{0, "0"}, Case{-1.5, "-1.5"}, Case{10, "10"}}) {
    EXPECT_EQ(format_trimmed_number(c.value), c.want) << c.value;
  }
}

}  // namespace
}  // namespace brelvix::app
