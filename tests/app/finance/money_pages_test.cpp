// The money screens over one seeded archive (own pilots paying each other, a stranger's
// donation, trades matched across pilots, built units sold, every window's edge, a pilot no
// longer stored, the ledger inside and outside the 30 days and timed sessions), compared byte
// for byte with the pages as they were recorded from a pass over the whole archive at every
// render.
#include <functional>

#include "app/finance/finances_screen.hpp"
#include "app/finance/fleet_overview.hpp"
#include "app/finance/mining_screen.hpp"
#include "app/finance/wallet_tab.hpp"
#include "money_fixture.hpp"
#include "money_pages_recorded.hpp"

namespace brelvix::app {
namespace {

// Seeds one database in the fixture's constructor and renders the fleet overview, finances, wallet
// tab and mining pages from it. The first test compares whole pages with the recorded ones, so a
// change to the seed, the clock or the markup shows up there. The other tests render, change a row
// or move the clock, and render again, which catches a figure wrongly kept from the first render.
// The gone pilot is never signed in but has rows in the wallet and ledger tables.
constexpr int64_t GONE = 9009;  // archived, no longer stored

class MoneyPagesTest : public MoneyTest {
 protected:
  MoneyPagesTest() {
    core::Character ann = pilot(ANN, "Ann", "Main");
    ann.main = true;
    // The angle brackets in Bo's name make the recorded pages cover escaping, and his flag covers
    // a pilot who must sign in again. Cy can show his wallet but has no mining scope.
    core::Character bo = pilot(BO, "Bo <alt>", "Alt");
    bo.needs_relogin = true;
    sign_in({ann, bo, testing::signed_in_pilot(CY, "Cy", {"esi-wallet.read_character_wallet.v1"})});
    seed_wallets();
    seed_mining();
  }

  // Ids repeat between pilots, so an entry is known by its id and pilot together. Transfers
  // between own pilots have a row on both sides, such as Ann's -1,000,000 and Bo's +1,000,000. Ann
  // sells 15 of type 34, more than she or Bo bought alone, so the sale needs both purchases. The
  // journal has entries on both sides of the window edges: 2023-11-08 and 2023-11-07 for seven
  // days counted with today, 2023-10-16 and 2023-10-15 for thirty.
  static void seed_wallets() {
    app_sql(R"sql(
INSERT INTO networth VALUES
  ('2023-11-01', 9001, 1000000000, 200000000, 50000000, 10000000),
  ('2023-11-01', 9002, 300000000, 1000000, 0, 0),
  ('2023-11-01', 9009, 500000000, 0, 0, 0),
  ('2023-11-05', 9001, 1100000000, 210000000, 40000000, 12000000),
  ('2023-11-10', 9002, 320000000, 1500000, 2500000, 0),
  ('2023-11-10', 9003, 75000000.5, 0, 0, 0),
  ('2023-11-14', 9001, 1234567890.12, 220000000, 30000000, 9000000),
  ('2023-11-14', 9002, 333333333.33, 1600000, 0, 100000);
INSERT INTO journal (id, character_id, date, ref_type, amount, first_party_id, second_party_id) VALUES
  (1, 9001, '2023-11-14T01:00:00Z', 'bounty_prizes', 1234567.89, 1000125, 9001),
  (2, 9001, '2023-11-14T02:00:00Z', 'transaction_tax', -12345.6, 9001, 1000132),
  (3, 9001, '2023-11-14T03:00:00Z', 'brokers_fee', -5432.1, 9001, 1000132),
  (4, 9001, '2023-11-14T04:00:00Z', 'insurance', 100000, 1000132, 9001),
  (5, 9001, '2023-11-14T05:00:00Z', 'market_escrow', -99999, 9001, 1000132),
  (6, 9001, '2023-11-12T10:00:00Z', 'player_donation', -1000000, 9001, 9002),
  (7, 9001, '2023-11-09T11:00:00Z', 'player_donation', 2500000, 1000125, 9001),
  (8, 9001, '2023-11-08T12:00:00Z', 'agent_mission_reward', 456789, 1000125, 9001),
  (9, 9001, '2023-11-08T12:00:01Z', 'agent_mission_time_bonus_reward', 123456, 1000125, 9001),
  (10, 9001, '2023-10-16T08:00:00Z', 'ess_escrow_transfer', 777777, 1000125, 9001),
  (11, 9001, '2023-10-15T08:00:00Z', 'bounty_prizes', 8888888, 1000125, 9001),
  (12, 9001, '2023-06-01T08:00:00Z', 'market_transaction', 5000000, 1000132, 9001),
  (13, 9001, '2023-11-20T08:00:00Z', 'insurance', 4321, 1000132, 9001),
  (1, 9002, '2023-11-12T10:00:00Z', 'player_donation', 1000000, 9001, 9002),
  (2, 9002, '2023-11-13T09:00:00Z', 'corporation_account_withdrawal', -300000, 9002, 9003),
  (3, 9002, '2023-11-14T06:00:00Z', 'jump_clone_installation_fee', -50000, 9002, 1000132),
  (4, 9002, '2023-11-07T06:00:00Z', 'bounty_prizes', 654321, 1000125, 9002),
  (5, 9002, '2023-11-14T07:00:00Z', 'insurance', 0, 1000132, 9002),
  (1, 9003, '2023-11-13T09:00:00Z', 'corporation_account_withdrawal', 300000, 9002, 9003),
  (1, 9009, '2023-11-14T09:00:00Z', 'bounty_prizes', 3000000, 1000125, 9009),
  (2, 9009, '2023-11-11T09:00:00Z', 'player_donation', -250000, 9009, 9001);
INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, unit_price, is_buy) VALUES
  (1, 9002, '2023-10-01T10:00:00Z', 34, 10, 100, 1),
  (1, 9001, '2023-11-01T10:00:00Z', 34, 10, 110, 1),
  (2, 9001, '2023-11-10T10:00:00Z', 34, 15, 150, 0),
  (3, 9001, '2023-11-14T10:00:00Z', 587, 5, 400000, 0),
  (1, 9003, '2023-11-13T10:00:00Z', 35, 100, 5.5, 1),
  (2, 9003, '2023-11-14T11:00:00Z', 35, 40, 7.25, 0),
  (3, 9003, '2023-10-14T11:00:00Z', 36, 3, 1000, 0),
  (1, 9009, '2023-11-12T10:00:00Z', 36, 1, 1000000, 0),
  (2, 9009, '2023-11-12T11:00:00Z', 34, 2, 120, 0);
INSERT INTO industry_jobs (job_id, character_id, activity, blueprint_type_id, product_type_id, runs, units, cost,
                           material_cost, start_date, end_date, status) VALUES
  (1, 9001, 1, 691, 587, 3, 3, 100000, 500000, '2023-11-10T00:00:00Z', '2023-11-13T00:00:00Z', 'delivered'),
  (2, 9001, 1, 691, 587, 5, 5, 100000, 900000, '2023-11-14T00:00:00Z', '2023-11-20T00:00:00Z', 'ready'),
  (3, 9001, 1, 691, 587, 5, 5, 100000, 900000, '2023-11-01T00:00:00Z', '2023-11-02T00:00:00Z', 'active');
)sql");
    ASSERT_TRUE(core::settings_put_json(core::app_db_path(), "finance_synced_at", "2023-11-14T21:00:05Z"));
  }

  void seed_mining() {
    // The buy prices rise in steps of 10.5: 10.5 for type 1228, 21 for 1229, 31.5 for 1230 and 42
    // for 1231.
    for (int64_t type = 1228; type <= 1231; ++type) {
      fuzzwork_.set_aggregate(type, testing::fuzzwork_aggregate(99, 1, 10.5 * static_cast<double>(type - 1227), 1));
    }
    // Ann has the same ore on the same day in two systems, so her 1,000 and 250 units must be
    // added up. With the gone pilot's 300 units at 21, today comes to 39,375 + 6,300 = 45,675 ISK.
    app_sql(R"sql(
INSERT INTO mining_ledger VALUES
  (9001, '2023-11-14', 1230, 30000142, 1000),
  (9001, '2023-11-14', 1230, 30000144, 250),
  (9001, '2023-11-10', 1228, 30000142, 5000),
  (9002, '2023-10-16', 1230, 30000142, 200),
  (9002, '2023-10-15', 1230, 30000142, 999999),
  (9002, '2023-11-08', 1229, 30000142, 4321),
  (9003, '2023-11-13', 1231, 30000142, 50),
  (9009, '2023-11-14', 1229, 30000142, 300);
INSERT INTO mining_checks VALUES (9001, 1699999900), (9002, 1699999000);
)sql");
    struct Tick {
      // Seconds before MONEY_NOW, so a larger age is an older tick.
      double age;
      int64_t pilot, type, quantity;
      double span;
    };
    // Five ticks count towards ISK per hour: 17,115 ISK in 3,300 s, or 18.67K. Those of 10 and 40
    // days ago lie outside the 7 days. The tick with a span of 2,000 s is left out as well; with
    // it the rate would be 18,795 ISK in 5,300 s, about 12.77K.
    const Tick ticks[] = {{100, ANN, 1230, 100, 600},       {700, ANN, 1230, 150, 600},
                          {1300, BO, 1229, 40, 600},        {3 * 86400.0, ANN, 1228, 500, 600},
                          {3 * 86400.0 + 900, ANN, 1228, 300, 900}, {10 * 86400.0, BO, 1229, 700, 600},
                          {40 * 86400.0, ANN, 1230, 9999, 600},     {2 * 86400.0, BO, 1229, 80, 2000}};
    for (const Tick& t : ticks) {
      app_sql(fmt::format("INSERT INTO mining_ticks VALUES ({}, {}, {}, 30000142, {}, {})",
                          static_cast<double>(MONEY_NOW.count()) - t.age, t.pilot, t.type, t.quantity, t.span));
    }
  }

  static std::string fleet_overview() { return render_fleet_overview({}, list_pilot_summaries); }
  static std::string finances() { return render_finances_screen({}, list_pilot_summaries); }
  static std::string mining() { return render_mining_screen({}, list_pilot_summaries); }
  static std::string wallet_tab(int64_t character_id) {
    return render_pilot_wallet_tab(
        {.screen_id = "character", .character_id = character_id, .tab = "wallet", .query = {}}, list_pilot_summaries);
  }
};

TEST_F(MoneyPagesTest, EachPageIsTheOneRecorded) {
  struct Page {
    const char* what;
    std::string html;
    std::string_view recorded;
  };
  const Page pages[] = {
      {"fleet overview", fleet_overview(), RECORDED_FLEET_OVERVIEW},
      {"finances", finances(), RECORDED_FINANCES},
      {"Ann's wallet tab", wallet_tab(ANN), RECORDED_WALLET_ANN},
      {"Bo's wallet tab", wallet_tab(BO), RECORDED_WALLET_BO},
      {"Cy's wallet tab", wallet_tab(CY), RECORDED_WALLET_CY},
      {"the gone pilot's wallet tab", wallet_tab(GONE), RECORDED_WALLET_GONE},
      {"mining", mining(), RECORDED_MINING},
  };
  // The pages are already rendered when the comparing starts, and one that differs doesn't stop
  // the rest from being compared.
  for (const Page& page : pages) EXPECT_EQ(page.html, page.recorded) << page.what;
}

// The changes pile up in one database, so the order of the cases matters. The second starts from
// 15.67M because the first added a bounty of 10M, and the job case's 14.23M still holds it. In the
// snapshot case Cy's newest figure goes from 75M to 175M, which lifts the total from 1.90B to
// 2.00B.
TEST_F(MoneyPagesTest, EachKindOfChangeShowsAtTheNextRender) {
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string (*page)();
    const char* before;
    const char* after;
  };
  // Ann sells five units at 400,000. Job 1 made three at (100,000 + 500,000) / 3 = 200,000 each, a
  // build profit of 600K. Once job 2 ends before the sale, it covers the other two at the same
  // cost: build profit becomes 1.00M and 800K leaves the figure beside it. The ledger case adds
  // 1,000 units at 31.5. The new tick adds 31,500 ISK but just 50 s, as the rest of its span
  // overlaps Ann's earlier ticks: 48,615 ISK in 3,350 s is 52.24K an hour.
  const Case kCases[] = {
      {"a journal entry",
       [] { app_sql("INSERT INTO journal (id, character_id, date, ref_type, amount) VALUES "
                    "(14, 9001, '2023-11-14T12:00:00Z', 'bounty_prizes', 10000000)"); },
       fleet_overview, R"(<h3>Earned today</h3><div class="big good">5.67M</div>)",
       R"(<h3>Earned today</h3><div class="big good">15.67M</div>)"},
      {"a transaction",
       [] { app_sql("INSERT INTO transactions (transaction_id, character_id, date, type_id, quantity, unit_price, "
                    "is_buy) VALUES (4, 9001, '2023-11-14T12:00:00Z', 99, 1, 1000000, 0)"); },
       finances, R"(<h3>Earned today</h3><div class="big good">15.67M</div>)",
       R"(<h3>Earned today</h3><div class="big good">16.67M</div>)"},
      {"a snapshot", [] { app_sql("INSERT INTO networth VALUES ('2023-11-14', 9003, 175000000.5, 0, 0, 0)"); },
       fleet_overview, R"(<h3>Net worth</h3><div class="big">1.90B</div>)",
       R"(<h3>Net worth</h3><div class="big">2.00B</div>)"},
      {"a job finished before the sale",
       [] { app_sql("UPDATE industry_jobs SET end_date = '2023-11-14T00:00:00Z' WHERE job_id = 2"); }, finances,
       R"(<td>Today</td><td class="num">14.23M</td><td class="num good">1.74M</td><td class="num good">600.00K</td>)",
       R"(<td>Today</td><td class="num">14.23M</td><td class="num good">942.72K</td><td class="num good">1.00M</td>)"},
      {"a ledger figure",
       [] { app_sql("UPDATE mining_ledger SET quantity = 2000 WHERE character_id = 9001 AND date = '2023-11-14' "
                    "AND solar_system_id = 30000142"); },
       mining, R"(<h3>Today</h3><div class="big">45.67K</div>)", R"(<h3>Today</h3><div class="big">77.17K</div>)"},
      {"a tick",
       [] { app_sql(fmt::format("INSERT INTO mining_ticks VALUES ({}, 9001, 1230, 30000142, 1000, 600)",
                                MONEY_NOW.count() - 50)); },
       mining, R"(<h3>ISK per hour</h3><div class="big">18.67K</div>)",
       R"(<h3>ISK per hour</h3><div class="big">52.24K</div>)"},
  };
  for (const Case& c : kCases) {
    // Rendering before the change gives the page a chance to keep its figures, and checking them
    // proves that the later text wasn't there already.
    std::string before = c.page();
    EXPECT_TRUE(contains(before, c.before)) << c.what << ": " << before;
    c.change();
    std::string after = c.page();
    EXPECT_TRUE(contains(after, c.after)) << c.what << ": " << after;
  }
}

TEST_F(MoneyPagesTest, TheNetWorthChartsAreDrawnAgainWhenTheSeriesChanges) {
  // The charts' markup, from the first of their own marks to the end of the page.
  auto chart_of = [](const std::string& page, std::string_view mark) {
    size_t at = page.find(mark);
    return at == std::string::npos ? std::string() : page.substr(at);
  };
  const std::string sparkline = chart_of(fleet_overview(), "spark-wrap");
  const std::string line = chart_of(finances(), "Net worth over time");
  // An empty string would mean the mark wasn't found, and the comparisons below could then pass
  // without a chart to compare.
  ASSERT_FALSE(sparkline.empty());
  ASSERT_FALSE(line.empty());
  app_sql("INSERT INTO networth VALUES ('2023-11-14', 9003, 175000000.5, 0, 0, 0)");
  EXPECT_NE(chart_of(fleet_overview(), "spark-wrap"), sparkline);
  EXPECT_NE(chart_of(finances(), "Net worth over time"), line);
}

TEST_F(MoneyPagesTest, ANewDayShowsAtTheNextRender) {
  EXPECT_TRUE(contains(fleet_overview(), R"(<h3>Earned today</h3><div class="big good">5.67M</div>)"));
  EXPECT_TRUE(contains(mining(), R"(<h3>Today</h3><div class="big">45.67K</div>)"));
  // The clock goes from 22:13:20 to 00:13:20 on 2023-11-15 while no row changes, so the new day
  // alone must renew the figures. The insurance of 4,321 ISK dated 2023-11-20 still counts,
  // because today's earnings take in later dates.
  clock_.advance(std::chrono::hours(2));  // past midnight UTC
  EXPECT_TRUE(contains(fleet_overview(), R"(<h3>Earned today</h3><div class="big good">4.32K</div>)"))
      << "only the entry dated after today";
  EXPECT_TRUE(contains(mining(), R"(<h3>Today</h3><div class="big">0</div>)"));
}

}  // namespace
}  // namespace brelvix::app
