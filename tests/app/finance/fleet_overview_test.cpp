// The fleet overview: a fresh home, the accounts table, the permission warning, the figures and
// the sparkline, and an archive that can't be read.
#include "app/finance/fleet_overview.hpp"

#include "money_fixture.hpp"

namespace brelvix::app {
namespace {

class FleetOverviewTest : public MoneyTest {
 protected:
  static std::string overview() { return render_fleet_overview({}, list_pilot_summaries); }
};

TEST_F(FleetOverviewTest, AFreshHomeShowsTheChecklistAndNoPilots) {
  std::string html = overview();
  EXPECT_TRUE(contains(html, "<h2>Get started</h2>")) << html;
  EXPECT_TRUE(contains(html, R"(<td colspan="4">No characters yet. Add one on <a href="/access">EVE access</a>.</td>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Net worth</h3><div class="big">0</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Earned today</h3><div class="big good">0</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Pilots</h3><div class="big">0</div>)"));
  EXPECT_FALSE(contains(html, "is incomplete"));
  EXPECT_TRUE(contains(html, "Not enough trading history for Net worth."));
  EXPECT_LT(html.find("Get started"), html.find(R"(<div class="kpis">)"));
}

TEST_F(FleetOverviewTest, APilotThatLacksAGroupOrMustSignInAgainIsAGap) {
  struct Case {
    const char* what;
    std::vector<std::string> scopes;
    bool needs_relogin;
  };
  const Case kCases[] = {{"missing a group", {"esi-wallet.read_character_wallet.v1"}, false},
                         {"must sign in again", testing::all_sso_scopes(), true}};
  for (const Case& c : kCases) {
    core::Character gap = testing::signed_in_pilot(9002, "Bo", c.scopes);
    gap.needs_relogin = c.needs_relogin;
    sign_in({pilot(9001, "Ann"), gap});
    std::string html = overview();
    EXPECT_TRUE(html.starts_with(R"(<p class="warnc"><a href="/access">EVE access</a> is incomplete for 1 pilot.</p>)"))
        << c.what << ": " << html.substr(0, 200);
  }
  core::Character cy = testing::signed_in_pilot(9003, "Cy", testing::all_sso_scopes());
  cy.needs_relogin = true;
  sign_in({pilot(9001, "Ann"), testing::signed_in_pilot(9002, "Bo", {}), cy});
  EXPECT_TRUE(contains(overview(), "is incomplete for 2 pilots."));
  sign_in({pilot(9001, "Ann")});
  EXPECT_FALSE(contains(overview(), "is incomplete"));
}

TEST_F(FleetOverviewTest, TheAccountsShowRoleMainAndWorth) {
  core::Character ann = pilot(9001, "Ann <A>", "Main & Co");
  ann.main = true;
  core::Character bo = pilot(9002, "Bo", "Alt");
  bo.role = "trader";
  core::Character di = pilot(9004, "Di", "Alt");
  di.needs_relogin = true;
  core::Character ed = pilot(9005, "Ed", "Alt");
  ed.needs_relogin = true;
  sign_in({ann, bo, pilot(9003, "Cy", "Alt"), di, ed});
  app_sql("INSERT INTO networth VALUES ('2023-11-13', 9001, 1000, 500, 0, 0), ('2023-11-14', 9001, 2000, 500, 100, 0), "
          "('2023-11-14', 9002, 50, 0, 0, 0), ('2023-11-01', 9005, 70, 0, 0, 0)");
  app_sql("INSERT INTO journal (id, character_id, date, ref_type, amount) VALUES "
          "(1, 9002, '2023-11-14T01:00:00Z', 'jump_clone_installation_fee', -700)");
  std::string html = overview();
  EXPECT_TRUE(contains(html, R"(<tr><td><a href="/character/9001">Ann &lt;A&gt; ★</a></td><td>Main &amp; Co</td>)"
                             R"(<td>signed in</td><td class="num">2.60K</td></tr>)"))
      << html;
  EXPECT_TRUE(contains(html, R"(<td><a href="/character/9002">Bo</a></td><td>Alt</td><td>trader</td><td class="num">50</td>)"));
  EXPECT_TRUE(contains(html, R"(<td><a href="/character/9003">Cy</a></td><td>Alt</td><td>signed in</td><td class="num">0</td>)"))
      << "a pilot never archived is worth 0";
  EXPECT_TRUE(contains(html, R"(<td><a href="/character/9004">Di</a></td><td>Alt</td><td>needs login</td><td class="num">-</td>)"))
      << "one that must sign in again will never be, and has no figure";
  EXPECT_TRUE(contains(html, R"(<td><a href="/character/9005">Ed</a></td><td>Alt</td><td>needs login</td><td class="num">70</td>)"))
      << "its archived worth still stands";
  EXPECT_TRUE(contains(html, R"(<h3>Net worth</h3><div class="big">2.72K</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Earned today</h3><div class="big bad">-700</div>)"));
  EXPECT_TRUE(contains(html, R"(<h3>Pilots</h3><div class="big">5</div>)"));
  EXPECT_TRUE(contains(html, R"(class="spark)")) << "two days of net worth draw the sparkline";
  EXPECT_LT(html.find("<h2>Accounts</h2>"), html.find(R"(class="spark)"));
}

TEST_F(FleetOverviewTest, AnArchiveThatCantBeReadShowsNoWorth) {
  sign_in({pilot(9001, "Ann")});
  app_sql("INSERT INTO networth VALUES ('2023-11-13', 9001, 1000, 500, 0, 0), ('2023-11-14', 9001, 2000, 500, 100, 0)");
  app_sql("DROP TABLE journal");
  std::string html = overview();
  EXPECT_TRUE(contains(html, R"(<h3>Net worth</h3><div class="big">0</div>)")) << html;
  EXPECT_TRUE(contains(html, R"(<h3>Earned today</h3><div class="big good">0</div>)"));
  EXPECT_TRUE(contains(html, R"(<td>signed in</td><td class="num">-</td>)"));
  EXPECT_FALSE(contains(html, "spark"));
  EXPECT_FALSE(contains(html, "Not enough trading history"));
}

}  // namespace
}  // namespace brelvix::app
