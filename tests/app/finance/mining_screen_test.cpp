// Mining over the ledger and ticks the mining sync keeps: an empty ledger, the pilots with and
// without the scope, the ore list, the last sync's problems and a table that can't be read.
#include "app/finance/mining_screen.hpp"

#include "app/finance/sync_notes.hpp"
#include "base/format.hpp"
#include "money_fixture.hpp"

namespace brelvix::app {
namespace {

// Renders the mining page in-process over ledger and tick rows inserted by SQL, and looks for
// exact pieces of its HTML. Each figure runs from those rows, through the prices of the fake
// Fuzzwork or ESI, into the markup that mining() returns. Pilots, rows and prices are therefore
// set up before the render, and a later change needs another call. The unread-price tests derive a
// fixture whose one shared check runs over different failing sources.
class MiningScreenTest : public MoneyTest {
 protected:
  static std::string mining() { return render_mining_screen({}, list_pilot_summaries); }
  // The quantity comes before the system in the arguments but after it in the table, whose columns
  // are filled by position, so the two must stay crossed over.
  static void mined(int64_t pilot, const char* date, int64_t type_id, int64_t quantity, int64_t system = 30000142) {
    app_sql(fmt::format("INSERT INTO mining_ledger VALUES ({}, '{}', {}, {}, {})", pilot, date, type_id, system, quantity));
  }
  // Cuts out the first row that opens with this name, through its closing tag, which is 5
  // characters long. A pilot without a row gives an empty string, so an equality check fails
  // cleanly. A name with special characters would have to be passed as the page escapes it.
  static std::string pilot_row(const std::string& html, std::string_view name) {
    size_t at = html.find(fmt::format("<tr><td>{}</td>", name));
    return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) + 5 - at);
  }
};

TEST_F(MiningScreenTest, AnEmptyLedgerShowsZerosAndEveryPilot) {
  sign_in({pilot(9001, "Ann", "Main"), testing::signed_in_pilot(9002, "Bo", {"esi-wallet.read_character_wallet.v1"})});
  std::string html = mining();
  // Without a timed session there are no hours to divide by, so ISK per hour is a dash while the
  // sums are a plain 0.
  EXPECT_TRUE(contains(html, R"(<div class="kpis"><div class="kpi"><h3>Today</h3><div class="big">0</div></div>)"
                             R"(<div class="kpi"><h3>7 days</h3><div class="big">0</div></div>)"
                             R"(<div class="kpi"><h3>30 days</h3><div class="big">0</div></div>)"
                             R"(<div class="kpi"><h3>ISK per hour</h3><div class="big">-</div>)"
                             R"(<p class="muted small">timed sessions, last 7 days</p></div></div>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(action="/mining/sync")"));
  EXPECT_TRUE(contains(html, "No daily figures yet."));
  EXPECT_EQ(pilot_row(html, "Ann"),
            R"(<tr><td>Ann</td><td>Main</td><td class="num">0</td><td class="num">0</td><td class="num">-</td></tr>)");
  EXPECT_EQ(pilot_row(html, "Bo"), R"(<tr><td>Bo</td><td>Unassigned</td><td class="num">0</td><td class="num">0</td>)"
                                   R"(<td class="num"><a href="/access">No access</a></td></tr>)");
  EXPECT_LT(html.find("No daily figures yet."), html.find("<h2>Pilots</h2>"));
  EXPECT_LT(html.find("<h2>Pilots</h2>"), html.find("<h2>Ore</h2>"));
}

TEST_F(MiningScreenTest, OreIsValuedAtTheHubsBuyPriceAndTheTopThirtyListed) {
  sign_in({pilot(9001, "bea"), pilot(9002, "al"), testing::signed_in_pilot(9003, "Cy", {})});
  // Each type's buy price is its own number and the other price is 99, so valuing ore at the wrong
  // one would spoil the sums. Ten units of each type for bea make 10 x 496 = 4,960 ISK.
  for (int64_t type = 1; type <= 31; ++type) fuzzwork_.set_aggregate(type, testing::fuzzwork_aggregate(99, 1, type, 1));
  for (int64_t type = 1; type <= 31; ++type) mined(9001, MONEY_TODAY, type, 10);
  // Ten of type 31 are worth 310 ISK within the 7 days, and one of type 30 adds 30 within the 30
  // days. That makes 340 for al, the same as Cy's 340 units of type 1, which sets up the tie
  // checked below.
  mined(9002, "2023-11-10", 31, 10);
  mined(9002, "2023-11-01", 30, 1);
  mined(9003, MONEY_TODAY, 1, 340);       // Cy has no scope, but what he mined counts
  mined(9009, MONEY_TODAY, 2, 1000);      // a pilot no longer stored counts in the totals only
  mined(9001, "2023-10-01", 5, 1000000);  // older than 30 days
  // The tick holds 100 units of type 3 at 3 ISK over a span of 600 s: 300 ISK in a sixth of an
  // hour, or 1,800 an hour.
  app_sql(fmt::format("INSERT INTO mining_ticks VALUES ({}, 9001, 3, 30000142, 100, 600)", 1700000000 - 100));
  std::string html = mining();
  // Today: bea 4,960, Cy 340 and the lost pilot 2,000; al mined 310 this week and 30 before it.
  EXPECT_TRUE(contains(html, R"(<h3>Today</h3><div class="big">7.30K</div>)")) << html;
  // The 7 days add 310 to today's 7,300 and the 30 days another 30. The million units of
  // 2023-10-01 would add 5,000,000 if the window let them in.
  EXPECT_TRUE(contains(html, R"(<h3>7 days</h3><div class="big">7.61K</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>30 days</h3><div class="big">7.64K</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>ISK per hour</h3><div class="big">1.80K</div>)")) << "300 ISK in ten minutes";
  EXPECT_EQ(pilot_row(html, "bea"), R"(<tr><td>bea</td><td>Unassigned</td><td class="num">4.96K</td>)"
                                    R"(<td class="num">4.96K</td><td class="num">1.80K</td></tr>)");
  // The second sum of a row covers 7 days, so al shows 310 here and not the 340 he is sorted by.
  EXPECT_EQ(pilot_row(html, "al"), R"(<tr><td>al</td><td>Unassigned</td><td class="num">0</td>)"
                                   R"(<td class="num">310</td><td class="num">-</td></tr>)");
  EXPECT_TRUE(contains(pilot_row(html, "Cy"), "No access"));
  // In the tie at 340 a plain byte comparison would put Cy before al, since capitals sort ahead of
  // small letters.
  size_t al = html.find("<tr><td>al</td>");
  EXPECT_LT(html.find("<tr><td>bea</td>"), al);
  EXPECT_LT(al, html.find("<tr><td>Cy</td>")) << "equal 30-day ISK goes by the name in lower case";
  EXPECT_FALSE(contains(html, "9009"));

  std::string ores = html.substr(html.find("<h2>Ore</h2>"));
  // Type 2 leads because the units of bea and of the lost pilot are merged: 1,010 x 2 = 2,020 ISK.
  size_t first = ores.find("<tr><td>Type ");
  EXPECT_EQ(ores.substr(first, ores.find("</tr>", first) + 5 - first),
            R"(<tr><td>Type 2</td><td class="num">1,010</td><td class="num">2.02K</td></tr>)");
  size_t listed = 0;
  for (size_t at = first; at != std::string::npos; at = ores.find("<tr><td>Type ", at + 1)) ++listed;
  EXPECT_EQ(listed, 30u);
  // Type 3 is worth 10 x 3 = 30 ISK. Types 1 and 2 have lower prices but larger quantities, so a
  // cut by price would drop the wrong ore.
  EXPECT_FALSE(contains(ores, "<tr><td>Type 3</td>")) << "the least valuable of 31 is left out";
  EXPECT_TRUE(contains(html, R"(class="cols")")) << "the days draw columns";
}

// A price that couldn't be read is no price of 0: the figures that would sum it say which source
// failed where the chart would be, and the ore without a price has no ISK. Each case runs in a
// test of its own, as the price caches and ESI's pause last for the process.
struct UnreadPriceCase {
  bool fuzzwork_down;
  bool esi_down;
  std::string sentence;
  // The exact number of requests for ESI's prices in one render: one when it answers, four when it
  // keeps giving 503.
  size_t esi_price_requests;
};

constexpr const char* ESI_DOWN_SENTENCE =
    "ESI can't be reached right now and will be asked again in 30 s (HTTP 503: The datasource tranquility is "
    "temporarily unavailable).";

class MiningUnreadPriceTest : public MiningScreenTest {
 protected:
  // Type 1230 has no buy order, so only ESI could price it, while type 1228 has a buy price of 10.
  // At least one ore stays unpriced in each case, and that is enough to turn the sums into dashes
  // and the chart into the sentence. The ore list still values each row by itself.
  void expect_unvalued(const UnreadPriceCase& c) {
    sign_in({pilot(ANN, "Ann")});
    mined(ANN, MONEY_TODAY, 1230, 5000);
    mined(ANN, MONEY_TODAY, 1228, 100);
    fuzzwork_.set_aggregate(1228, testing::fuzzwork_aggregate(12, 1, 10, 1));
    fuzzwork_.set_aggregate(1230, testing::fuzzwork_aggregate(20, 1, 0, 0));  // nobody buys it
    if (c.fuzzwork_down) fuzzwork_.fail_station(60003760);
    if (c.esi_down) {
      fake_.on("GET", "/markets/prices",
               testing::json_answer(R"({"error":"The datasource tranquility is temporarily unavailable"})", 503));
    } else {
      // ESI answers, but for type 34 alone, so neither ore gets an average price.
      serve("/markets/prices", nlohmann::json::array({{{"type_id", 34}, {"average_price", 5.0}}}));
    }
    std::string html = mining();
    EXPECT_TRUE(contains(html, R"(<h3>Today</h3><div class="big">-</div>)")) << html;
    EXPECT_TRUE(contains(html, R"(<h3>30 days</h3><div class="big">-</div>)"));
    // The page escapes the sentence, so the expected text must be escaped too, or the apostrophe
    // in it would not match.
    EXPECT_TRUE(contains(
        html, fmt::format(R"(<h2>ISK mined by day</h2></header><div class="scroll"><p class="bad">{} The ISK figures )"
                          R"(come back once the prices can be read.</p>)",
                          base::escape_html(c.sentence))))
        << html;
    EXPECT_FALSE(contains(html, "No daily figures yet."));
    EXPECT_EQ(pilot_row(html, "Ann"),
              R"(<tr><td>Ann</td><td>Unassigned</td><td class="num">-</td><td class="num">-</td><td class="num">-</td></tr>)");
    EXPECT_TRUE(contains(html, R"(<tr><td>Type 1230</td><td class="num">5,000</td><td class="num">-</td></tr>)"));
    EXPECT_TRUE(contains(html, c.fuzzwork_down
                                   ? R"(<tr><td>Type 1228</td><td class="num">100</td><td class="num">-</td></tr>)"
                                   : R"(<tr><td>Type 1228</td><td class="num">100</td><td class="num">1.00K</td></tr>)"))
        << "an ore the hub priced keeps its ISK";
    EXPECT_EQ(fuzzwork_.queries().size(), 1u);
    EXPECT_EQ(fake_.count("GET", "/markets/prices"), c.esi_price_requests);
  }
};

TEST_F(MiningUnreadPriceTest, FuzzworkDownAndNoEsiPrice) {
  expect_unvalued({true, false, "Couldn't read Jita prices from Fuzzwork.", 1});
}

TEST_F(MiningUnreadPriceTest, FuzzworkAndEsiDown) {
  expect_unvalued({true, true, fmt::format("Couldn't read Jita prices from Fuzzwork. {}", ESI_DOWN_SENTENCE), 4});
}

// Fuzzwork answers here, so its sentence must be absent; ESI was needed just for the ore nobody
// buys.
TEST_F(MiningUnreadPriceTest, NoBuyOrderAtTheHubAndEsiDown) { expect_unvalued({false, true, ESI_DOWN_SENTENCE, 4}); }

// 5,000 units at ESI's average of 20 make 100,000 ISK. The one ore mined has a price, so the
// figures and the chart stand and the sentence only tells where the price came from.
TEST_F(MiningScreenTest, WithFuzzworkDownOreIsValuedAtEsisAverageAndThePageSaysSo) {
  sign_in({pilot(ANN, "Ann")});
  mined(ANN, MONEY_TODAY, 1230, 5000);
  fuzzwork_.fail_station(60003760);
  serve("/markets/prices", nlohmann::json::array({{{"type_id", 1230}, {"average_price", 20.0}}}));
  std::string html = mining();
  EXPECT_TRUE(contains(html, R"(<h3>Today</h3><div class="big">100.00K</div>)")) << html;
  EXPECT_TRUE(contains(html, R"(<p class="bad">Couldn&#39;t read Jita prices from Fuzzwork. Ore is valued at ESI&#39;s )"
                             R"(average prices meanwhile.</p>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(class="cols")")) << "the chart stands";
  EXPECT_TRUE(contains(html, R"(<tr><td>Type 1230</td><td class="num">5,000</td><td class="num">100.00K</td></tr>)"));
}

TEST_F(MiningScreenTest, TheLastSyncsProblemsFollowTheSyncLine) {
  sign_in({pilot(9001, "Ann")});
  keep_sync_notes(MINING_SYNC_NOTES, core::app_db_path(), {"Ann: ESI 403 on /characters/9001/mining: no", "Bo: <x>"});
  std::string html = mining();
  size_t line = html.find(R"(action="/mining/sync")");
  size_t problems = html.find(R"(<p class="bad">The last sync had problems: Ann: ESI 403 on /characters/9001/mining: no Bo: &lt;x&gt;</p>)");
  ASSERT_NE(problems, std::string::npos) << html;
  EXPECT_LT(line, problems);
  // Storing an empty list takes the old problems off the page.
  keep_sync_notes(MINING_SYNC_NOTES, core::app_db_path(), {});
  EXPECT_FALSE(contains(mining(), "The last sync had problems"));
}

TEST_F(MiningScreenTest, ATableThatCantBeReadIsOnePanel) {
  sign_in({pilot(9001, "Ann")});
  // One missing table replaces the whole page, which is why the comparison covers all of the HTML.
  app_sql("DROP TABLE mining_checks");
  EXPECT_EQ(mining(), R"(<section class="panel"><header><h2>Mining</h2></header><div class="scroll">)"
                      R"(<p class="bad">no such table: mining_checks</p></div></section>)");
}

}  // namespace
}  // namespace brelvix::app
