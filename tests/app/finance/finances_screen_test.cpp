// Finances and the Wallet tab over the wallet archive: an empty archive, a day's flows in the
// columns they belong to, the sync line, the pilots' order and escaping, and an archive that
// can't be read.
#include "app/finance/finances_screen.hpp"

#include "app/finance/wallet_tab.hpp"
#include "money_fixture.hpp"

namespace brelvix::app {
namespace {

class FinancesScreenTest : public MoneyTest {
 protected:
  static std::string finances() { return render_finances_screen({}, list_pilot_summaries); }
  static std::string wallet_tab(int64_t character_id) {
    return render_pilot_wallet_tab({.screen_id = "character", .character_id = character_id, .tab = "wallet"},
                                   list_pilot_summaries);
  }
  static void journal(int64_t id, const char* date, const char* ref_type, double amount, int64_t pilot = ANN) {
    app_sql(fmt::format("INSERT INTO journal (id, character_id, date, ref_type, amount) VALUES ({}, {}, '{}', '{}', {})",
                        id, pilot, date, ref_type, amount));
  }
  static void trade(int64_t id, const char* date, int64_t type_id, int64_t quantity, double price, bool is_buy) {
    app_sql(fmt::format("INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, unit_price, "
                        "is_buy) VALUES ({}, {}, '{}', {}, {}, {}, {})",
                        id, ANN, date, type_id, quantity, price, is_buy ? 1 : 0));
  }
  static void snapshot(const char* date, int64_t pilot, double wallet, double assets) {
    app_sql(fmt::format("INSERT INTO networth VALUES ('{}', {}, {}, {}, 0, 0)", date, pilot, wallet, assets));
  }
  // The cells of the table row that starts with `label`.
  static std::string row_of(const std::string& html, std::string_view label) {
    size_t at = html.find(fmt::format("<tr><td>{}</td>", label));
    return at == std::string::npos ? std::string() : html.substr(at, html.find("</tr>", at) - at);
  }
};

TEST_F(FinancesScreenTest, AnEmptyArchiveShowsZerosEverywhereAndEachPilot) {
  sign_in({pilot(ANN, "Ann"), pilot(BO, "Bo", "Alt")});
  std::string html = finances();
  EXPECT_TRUE(contains(html, R"(<div class="kpi"><h3>Net worth</h3><div class="big">0</div>)")) << html;
  EXPECT_TRUE(contains(html, R"(<h3>Earned today</h3><div class="big good">0</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Last 7 days</h3><div class="big good">0</div><p class="muted small">0 per day</p>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Last 30 days</h3><div class="big good">0</div>)"));
  EXPECT_TRUE(contains(html, "Synced never. "));
  EXPECT_TRUE(contains(html, R"(action="/finances/sync")"));
  EXPECT_TRUE(contains(html, "Not enough history for a chart yet."));
  EXPECT_FALSE(contains(html, "The last sync had problems"));
  EXPECT_EQ(row_of(html, "All time"),
            R"(<tr><td>All time</td><td class="num">0</td><td class="num good">0</td><td class="num good">0</td>)"
            R"(<td class="num">0</td><td class="num">0</td><td class="num bad">0</td><td class="num good"><b>0</b></td>)");
  EXPECT_TRUE(contains(html, R"(<tr><td><a href="/character/9002">Bo</a></td><td>Alt</td><td class="num">0</td>)"
                             R"(<td class="num">0</td><td class="num"><b>0</b></td></tr>)"));
  EXPECT_TRUE(contains(html, R"(<a href="/character/9001">Ann</a></td><td>Unassigned</td>)"));
  // The chart stands between the sync line and the flows.
  EXPECT_LT(html.find("Synced never."), html.find("Net worth over time"));
  EXPECT_LT(html.find("Net worth over time"), html.find("<h2>What you earned</h2>"));
  EXPECT_LT(html.find("<h2>What you earned</h2>"), html.find("<h2>By pilot</h2>"));
}

TEST_F(FinancesScreenTest, TodaysFlowsFallIntoTheirColumns) {
  sign_in({pilot(ANN, "Ann")});
  ASSERT_TRUE(core::pref_put("trader_fees", nlohmann::json{{"broker_pct", 4}, {"sales_tax_pct", 0}}));
  journal(1, "2023-11-14T01:00:00Z", "agent_mission_reward", 100);
  journal(2, "2023-11-14T02:00:00Z", "transaction_tax", -5);
  journal(3, "2023-11-14T03:00:00Z", "brokers_fee", -20);
  journal(4, "2023-11-14T04:00:00Z", "insurance", 10);
  journal(5, "2023-11-14T05:00:00Z", "jump_clone_installation_fee", -30);
  journal(6, "2023-11-01T05:00:00Z", "bounty_prizes", 1000);
  // Five bought at 10 sell at 20 (50 gained, 150 traded); one built Rifter costing 43 sells at 50.
  trade(1, "2023-11-14T06:00:00Z", 34, 5, 10, true);
  trade(2, "2023-11-14T07:00:00Z", 34, 5, 20, false);
  trade(3, "2023-11-14T08:00:00Z", 587, 1, 50, false);
  app_sql("INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, product_type_id, runs, units, "
          "cost, material_cost, start_date, end_date, status) VALUES (1, 9001, 1, 691, 587, 1, 1, 3, 40, "
          "'2023-11-13T00:00:00Z', '2023-11-14T00:00:00Z', 'delivered')");
  std::string html = finances();
  EXPECT_EQ(row_of(html, "Today"),
            R"(<tr><td>Today</td><td class="num">100</td><td class="num good">37</td><td class="num good">7</td>)"
            R"(<td class="num">-12</td><td class="num">10</td><td class="num bad">-30</td><td class="num good"><b>112</b></td>)");
  EXPECT_TRUE(contains(row_of(html, "30 days"), R"(<td class="num">1.10K</td>)")) << row_of(html, "30 days");
  EXPECT_TRUE(contains(row_of(html, "7 days"), "<b>112</b>"));
  EXPECT_TRUE(contains(html, R"(<h3>Earned today</h3><div class="big good">112</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Last 7 days</h3><div class="big good">112</div><p class="muted small">16 per day</p>)"));

  std::string tab = wallet_tab(ANN);
  EXPECT_TRUE(contains(tab, R"(<h3>30-day net</h3><div class="big good">1.11K</div>)")) << tab;
}

TEST_F(FinancesScreenTest, TheSyncLineShowsTheMinuteOfTheLastSync) {
  sign_in({});
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case kCases[] = {{R"("2023-11-14T22:13:20Z")", "Synced 2023-11-14 22:13. "},
                         {R"("2023-11-14T22")", "Synced 2023-11-14 22. "},
                         {R"("<b>")", "Synced &lt;b&gt;. "}};
  for (const Case& c : kCases) {
    ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", nlohmann::json::parse(c.stored)));
    EXPECT_TRUE(contains(finances(), c.shown)) << c.stored;
  }
}

TEST_F(FinancesScreenTest, PilotsGoByWorthEqualOnesInStoreOrderAndNamesAreEscaped) {
  core::Character main = pilot(BO, "Zed <main>");
  main.main = true;
  sign_in({pilot(ANN, "Ann"), main, pilot(9003, "Cy")});
  snapshot("2023-11-13", ANN, 100, 0);
  snapshot("2023-11-13", BO, 60, 40);
  snapshot("2023-11-13", 9003, 1000, 5000);
  std::string html = finances();
  size_t cy = html.find(">Cy</a>");
  size_t zed = html.find(">Zed &lt;main&gt;</a>");
  size_t ann = html.find(">Ann</a>");
  ASSERT_NE(zed, std::string::npos) << html;
  EXPECT_LT(cy, zed);
  EXPECT_LT(zed, ann) << "the main comes first in the store";
  EXPECT_TRUE(contains(html, R"(<h3>Net worth</h3><div class="big">6.20K</div>)"));
}

// A pilot that must sign in again won't be synced: never archived, its figures are no 0s.
TEST_F(FinancesScreenTest, APilotToSignInAgainNeverArchivedHasNoFigures) {
  core::Character cy = pilot(9003, "Cy");
  cy.needs_relogin = true;
  sign_in({pilot(ANN, "Ann"), pilot(BO, "Bo"), cy});
  snapshot("2023-11-13", ANN, 100, 0);
  std::string html = finances();
  EXPECT_TRUE(contains(html, R"(>Cy</a></td><td>Unassigned</td><td class="num">-</td><td class="num">-</td><td class="num"><b>-</b></td></tr>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(>Bo</a></td><td>Unassigned</td><td class="num">0</td><td class="num">0</td><td class="num"><b>0</b></td></tr>)"))
      << "not archived yet: 0 until the first sync";
}

TEST_F(FinancesScreenTest, AnArchiveThatCantBeReadIsOnePanel) {
  sign_in({pilot(ANN, "Ann")});
  app_sql("DROP TABLE journal");
  EXPECT_EQ(finances(), R"(<section class="panel"><header><h2>Finances</h2></header><div class="scroll">)"
                        R"(<p class="bad">no such table: journal</p></div></section>)");
  EXPECT_EQ(wallet_tab(ANN), R"(<section class="panel"><header><h2>Wallet</h2></header><div class="scroll">)"
                             R"(<p>Couldn't read the wallet archive.</p></div></section>)");
}

TEST_F(FinancesScreenTest, TheWalletTabShowsThePilotsWalletWorthAndMonth) {
  sign_in({pilot(ANN, "Ann <1>"), pilot(BO, "Bo")});
  std::string never = wallet_tab(BO);
  EXPECT_EQ(never, R"(<div class="kpis"><div class="kpi"><h3>Wallet</h3><div class="big">0</div></div>)"
                   R"(<div class="kpi"><h3>Worth</h3><div class="big">0</div></div>)"
                   R"(<div class="kpi"><h3>30-day net</h3><div class="big good">0</div></div></div>)"
                   R"(<p class="muted small">From the local journal archive for Bo.</p>)");
  snapshot("2023-11-10", ANN, 2500, 1000);
  journal(1, "2023-11-12T00:00:00Z", "jump_clone_installation_fee", -400);
  journal(2, "2023-10-01T00:00:00Z", "bounty_prizes", 9000);
  journal(3, "2023-11-12T00:00:00Z", "bounty_prizes", 5000, BO);
  std::string tab = wallet_tab(ANN);
  EXPECT_TRUE(contains(tab, R"(<h3>Wallet</h3><div class="big">2.50K</div>)")) << tab;
  EXPECT_TRUE(contains(tab, R"(<h3>Worth</h3><div class="big">3.50K</div>)"));
  EXPECT_TRUE(contains(tab, R"(<h3>30-day net</h3><div class="big bad">-400</div>)"));
  EXPECT_TRUE(contains(tab, "for Ann &lt;1&gt;."));
}

}  // namespace
}  // namespace brelvix::app
