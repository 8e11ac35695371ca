// The money feature as the dashboard registers it: the finance job's failing pilot logged and
// shown on Finances until a clean run, the fleet overview as the home screen and the Wallet
// tab on the pilot pages.
#include "app/dashboard/dashboard_features.hpp"

#include "app/finance/money_fixture.hpp"
#include "app/jobs/job_test_support.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

// Drives the finance and mining jobs and the money screens through the registered features, with
// one pilot, Ann, and canned ESI answers. A test changes an answer, runs a job by name, then reads
// the outcome from the captured log, the rendered page or the database. The answers, the log and
// the stored data carry over from one step to the next within a test, so the order of the steps
// matters.
class MoneyFeatureTest : public MoneyTest {
 protected:
  MoneyFeatureTest() {
    sign_in({pilot(9001, "Ann")});
    serve("/characters/9001/wallet/journal", json::array());
    serve("/characters/9001/wallet/transactions", json::array());
    serve("/characters/9001/wallet", 10);
    serve("/characters/9001/orders", json::array());
    serve("/characters/9001/assets", json::array());
    serve("/markets/19000001/history", json::array());
  }
  std::string screen(ScreenRequest request) {
    return render_screen(request, list_pilot_summaries, features_.screens, features_.pilot_tabs);
  }

  // What the finance sync logged since the last call; other modules' lines are left out.
  static std::vector<std::string> finance_log() {
    // Taking the lines empties the capture, so each call sees just what was logged after the one
    // before it.
    std::vector<std::string> lines = CapturedLog::installed().take();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("brelvix::finance "); });
    return lines;
  }

  // Built before the constructor's body runs, so the features exist before Ann signs in; the
  // screens get their pilots from list_pilot_summaries at render time.
  DashboardFeatures features_ = dashboard_features();
};

TEST_F(MoneyFeatureTest, AFailingPilotOfTheHourlyJobIsLoggedAndShownUntilACleanRun) {
  // Discards what the setup logged, so that the comparison below sees the job's lines alone.
  finance_log();
  refuse("/characters/9001/wallet/journal");
  run_background_job("finance-sync", features_.work);
  const std::string note = "Ann: ESI 403 on /characters/9001/wallet/journal: token is not valid for scope(s)";
  EXPECT_EQ(finance_log(), std::vector<std::string>{"brelvix::finance warning " + note});
  std::string finances = screen({.screen_id = "finances"});
  size_t synced = finances.find("Synced 2023-11-14 22:13. ");
  size_t problems = finances.find(R"(<p class="bad">The last sync had problems: )" + note + "</p>");
  ASSERT_NE(problems, std::string::npos) << finances;
  // If the "Synced" text were missing, find would give npos, the largest size_t, and this check
  // would fail as well.
  EXPECT_LT(synced, problems);

  // Replaces the refusal with an empty journal, so the second run has no failing pilot and must
  // clear the stored problem.
  serve("/characters/9001/wallet/journal", json::array());
  run_background_job("finance-sync", features_.work);
  EXPECT_TRUE(finance_log().empty());
  EXPECT_FALSE(contains(screen({.screen_id = "finances"}), "The last sync had problems"));
}

TEST_F(MoneyFeatureTest, TheMiningJobChecksThePilots) {
  serve("/characters/9001/mining", json::array({{{"date", "2023-11-14"}, {"type_id", 1230}, {"solar_system_id", 1},
                                                 {"quantity", 5}}}));
  run_background_job("mining-sync", features_.work);
  // The answer names no character, so the 9001 in the row comes from the pilot whose ledger was
  // asked for.
  EXPECT_EQ(rows("SELECT character_id, quantity FROM mining_ledger"), std::vector<std::string>{"9001|5"});
}

TEST_F(MoneyFeatureTest, TheHomeIsTheFleetOverviewAndTheWalletTabIsExactlyWallet) {
  std::string home = screen({.screen_id = "dashboard"});
  EXPECT_TRUE(contains(home, "<h2>Accounts</h2>")) << home;
  EXPECT_TRUE(contains(home, R"(<a href="/character/9001">Ann</a>)"));
  for (const char* id : {"finances", "plex", "mining"}) {
    EXPECT_FALSE(contains(screen({.screen_id = id}), "This screen is in the shell registry")) << id;
  }
  std::string wallet = screen({.screen_id = "character", .character_id = 9001, .tab = "wallet"});
  EXPECT_TRUE(contains(wallet, "From the local journal archive for Ann.")) << wallet;
  // Tab ids are matched by case: "wallet" gives the archive text, "Wallet" does not.
  std::string other = screen({.screen_id = "character", .character_id = 9001, .tab = "Wallet"});
  EXPECT_FALSE(contains(other, "From the local journal archive")) << other;
}

}  // namespace
}  // namespace brelvix::app
