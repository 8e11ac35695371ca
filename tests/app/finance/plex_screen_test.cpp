// PLEX invest over the archived PLEX days and transactions, and the vault: its fields, the
// save through POST /plex/vault and what the screen shows of it afterwards.
#include "app/finance/plex_screen.hpp"

#include "app/server/form_reader.hpp"
#include "domain/finance/day_text.hpp"
#include "money_fixture.hpp"
#include "support/text_checks.hpp"

namespace brelvix::app {
namespace {

using brelvix::testing::occurrences;

class PlexScreenTest : public MoneyTest {
 protected:
  // Ann's label gives the vault its Main field in every test. A test that signs in again replaces
  // this list.
  PlexScreenTest() { sign_in({pilot(9001, "Ann", "Main")}); }

  static std::string plex() { return render_plex_screen({}, list_pilot_summaries); }
  // One archived day per price, from 2023-01-01 on.
  static void archive_days(const std::vector<double>& prices) {
    // All days go in with one INSERT, the comma before every row but the first. The list must hold
    // at least one price, since VALUES with no row is a syntax error.
    std::string sql = "INSERT INTO market_history (region_id, type_id, date, average) VALUES ";
    int64_t first = *domain::ymd_day_number("2023-01-01");
    for (size_t i = 0; i < prices.size(); ++i) {
      // Counting in day numbers carries the dates over month ends: index 30 is 2023-01-31 and
      // index 31 is 2023-02-01.
      sql += fmt::format("{}(19000001, 44992, '{}', {})", i ? "," : "", domain::ymd_text(first + int64_t(i)), prices[i]);
    }
    app_sql(sql);
  }
  // Starts from the same date as archive_days, so day(i) is the date of prices[i]; day(100) is
  // 2023-04-11.
  static std::string day(int offset) { return domain::ymd_text(*domain::ymd_day_number("2023-01-01") + offset); }
};

TEST_F(PlexScreenTest, ThirtyDaysAreNeededBeforeTheAdviceShows) {
  archive_days(std::vector<double>(29, 2e6));
  std::string html = plex();
  EXPECT_TRUE(contains(html, R"(<section class="panel"><header><h2>PLEX invest</h2></header><div class="scroll">)"
                             "<p>Not enough archived PLEX history yet (needs 30 days). The hourly finance sync fills "
                             "this from ESI.</p></div></section>"))
      << html;
  EXPECT_TRUE(contains(html, "<h2>Vault</h2>"));

  app_sql("INSERT INTO market_history (region_id, type_id, date, average) VALUES (19000001, 44992, '2023-01-30', 2e6)");
  html = plex();
  EXPECT_FALSE(contains(html, "Not enough archived"));
  EXPECT_TRUE(contains(html, R"(<div class="kpi"><h3>Call</h3><div class="big">Wait</div>)")) << html;
  // A flat history expects percentile 50, though counting only the cheaper days would give 0.
  EXPECT_TRUE(contains(html, R"(<h3>Price</h3><div class="big">2.00M</div><p class="muted small">percentile 50</p>)"));
  EXPECT_TRUE(contains(html, R"(class="chart tall")"));
  EXPECT_TRUE(contains(html, "30 days of history, 2023-01-01 to 2023-01-30. This is the range the archive has seen"));
  EXPECT_TRUE(contains(html, R"(<line class="level good")"));
  EXPECT_TRUE(contains(html, R"(<line class="level warn")"));
  EXPECT_LT(html.find("<h3>Call</h3>"), html.find("chart tall"));
  EXPECT_LT(html.find("chart tall"), html.find("<h2>Vault</h2>"));
}

TEST_F(PlexScreenTest, ThePercentileIsShownWithoutDecimals) {
  std::vector<double> prices(27, 110e4);
  prices.insert(prices.end(), 16, 90e4);
  prices.push_back(100e4);  // cheaper than 27 of the 43 days before: 16 / 43 = 0.372
  archive_days(prices);
  EXPECT_TRUE(contains(plex(), "<p class=\"muted small\">percentile 37</p>"));
}

TEST_F(PlexScreenTest, TheChartMarksTheBacktestAndAtMost24HeldLots) {
  std::vector<double> falling;
  // Prices fall from 2,000,000 to 1,801,000, each day a new low, so the backtest finds a buy but
  // never a price to sell at.
  for (int i = 0; i < 200; ++i) falling.push_back(2e6 - i * 1000);
  archive_days(falling);
  for (int i = 0; i < 30; ++i) {
    // Thirty lots dated 2023-04-11 to 2023-05-10, all inside the 200 archived days, so the six
    // marks missing below are due to the limit of 24 and not to the chart's range.
    app_sql(fmt::format("INSERT INTO transactions VALUES ({}, 9001, '{}T12:00:00Z', 44992, 1, 1900000, 1, NULL, NULL)",
                        i + 1, day(100 + i)));
  }
  std::string html = plex();
  EXPECT_EQ(occurrences(html, R"(class="mark lot")"), 24u) << html;
  EXPECT_EQ(occurrences(html, R"(class="mark buy")"), 1u) << "the backtest's one trade is still held";
  EXPECT_EQ(occurrences(html, R"(class="mark sell")"), 0u);
  EXPECT_TRUE(contains(html, "Triangle up is a backtest buy"));
}

TEST_F(PlexScreenTest, ArchiveErrorsShowInThePanelAndTheVaultStays) {
  app_sql("DROP TABLE market_history");
  std::string html = plex();
  EXPECT_TRUE(contains(html, R"(<h2>PLEX invest</h2></header><div class="scroll"><p class="bad">no such table: market_history</p>)"))
      << html;
  EXPECT_TRUE(contains(html, "<h2>Vault</h2>"));
}

TEST_F(PlexScreenTest, EachAccountHasOneVaultFieldAndTheSaveReplacesThem) {
  // Four pilots make three fields: Ann and Bo share alt, and Cy, who has no label, falls under
  // Unassigned.
  sign_in({pilot(9001, "Ann", "alt"), pilot(9002, "Bo", "alt"), pilot(9003, "Cy"), pilot(9004, "Di", "Main")});
  std::string html = plex();
  size_t main = html.find(R"(<label>Main <input name="vault:Main" value="" inputmode="numeric"></label>)");
  size_t unassigned = html.find(R"(<label>Unassigned <input name="vault:Unassigned" value="" inputmode="numeric"></label>)");
  size_t alt = html.find(R"(<label>alt <input name="vault:alt" value="" inputmode="numeric"></label>)");
  // npos is the largest size_t, so once alt is known to be found, the two comparisons below also
  // fail if Main or Unassigned is missing.
  ASSERT_NE(alt, std::string::npos) << html;
  EXPECT_LT(main, unassigned);
  EXPECT_LT(unassigned, alt) << "labels go by their bytes";
  EXPECT_EQ(occurrences(html, "<label>"), 3u);
  EXPECT_TRUE(contains(html, "0 PLEX recorded."));
  EXPECT_TRUE(contains(html, R"(<form method="post" action="/plex/vault">)"));

  // Decoded, this is Main with 1,200, alt with a blank, a vault field with no account name, and a
  // foreign field. Only Main is stored, without its comma; the blank alt gets no entry.
  HttpResponse saved = post("/plex/vault", "vault%3AMain=1%2C200&vault%3Aalt=%20&vault%3A=9&other=4");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(location(saved), "/plex");
  EXPECT_EQ(setting("plex_vault"), R"({"Main":1200})");
  html = plex();
  EXPECT_TRUE(contains(html, "1200 PLEX recorded."));
  EXPECT_TRUE(contains(html, R"(<input name="vault:Main" value="1200" inputmode="numeric">)"));

  // An account the form leaves out, or whose count doesn't read, keeps what it had.
  EXPECT_EQ(post("/plex/vault", "vault:alt=-5").status, 303);
  // The -5 is stored as 0 rather than refused, and Main stays because the form didn't send it.
  EXPECT_EQ(setting("plex_vault"), R"({"Main":1200,"alt":0})");
  EXPECT_EQ(post("/plex/vault", "vault:Main=lots&vault:alt=4").status, 303);
  EXPECT_EQ(setting("plex_vault"), R"({"Main":1200,"alt":4})");
  // A form without a vault field that reads stores nothing.
  for (const char* body : {"amount=1e999", "vault:Main=1e999&vault:alt=x", "vault:=5"}) {
    // The bodies have, in turn, no vault field, two counts that don't read (1e999 is beyond a
    // double), and a vault field without an account name.
    HttpResponse refused = post("/plex/vault", body);
    EXPECT_EQ(refused.status, 400) << body;
    EXPECT_EQ(refused.body, PAGE_FORM_REFUSED) << body;
    EXPECT_EQ(setting("plex_vault"), R"({"Main":1200,"alt":4})") << body;
  }

  // Writes past the form, which would have turned -7 into 0; the total is then -7 + 3 = -4.
  ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "plex_vault", nlohmann::json::parse(R"({"Main":-7,"alt":3})")));
  EXPECT_TRUE(contains(plex(), "-4 PLEX recorded.")) << "a negative count written by hand still counts";
}

TEST_F(PlexScreenTest, WithoutPilotsTheVaultFormHasNoFieldAndSavingItEmptiesTheVault) {
  sign_in({});
  // Gone belongs to no pilot, so no field can carry it. The empty form is accepted here and drops
  // it, while with pilots signed in a form without a readable vault field gets a 400.
  ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "plex_vault", nlohmann::json::parse(R"({"Gone":3})")));
  EXPECT_FALSE(contains(plex(), "<label>"));
  HttpResponse saved = post("/plex/vault", "");
  EXPECT_EQ(saved.status, 303);
  EXPECT_EQ(setting("plex_vault"), "{}");
}

TEST_F(PlexScreenTest, AVaultThatCantBeStoredAnswersTheStoresText) {
  app_sql("DROP TABLE settings");
  // Asks the store directly first to learn its error text, so the answer is compared with the real
  // message and not with a copy kept here.
  auto refused = core::pref_put("plex_vault", nlohmann::json::object());
  ASSERT_FALSE(refused);
  HttpResponse answer = post("/plex/vault", "vault:Main=3");
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, refused.error());
}

}  // namespace
}  // namespace brelvix::app
