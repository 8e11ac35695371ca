// The industry screen as the dashboard's features register it: it places its own note, after
// its bar, with no banner in front.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/jobs/job_work.hpp"
#include "core/app_db.hpp"
#include "core/config.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "support/fake_service.hpp"
#include "support/pilot_fixtures.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Tests the industry screen and the industry sync job through what dashboard_features() returns,
// so the registration is tested together with the code behind it. Each test sets up its temporary
// home first and reloads the configuration after that, before the features are built. The first
// test renders the page with an empty pilot source; the second follows a stored pilot and a canned
// ESI answer through the job to a row in the app database.
TEST(IndustryFeature, TheScreenPlacesItsOwnNoteAfterItsBar) {
  testing::TempHome home;
  core::config_reload();
  *domain::lock_industry_scan_state() = domain::IndustryScanState{};
  DashboardFeatures features = dashboard_features();
  PilotSource none = [] { return PilotList(std::vector<PilotSummary>{}); };
  std::string page = render_screen({"industry", std::nullopt, std::nullopt, {{"note", " <b> "}, {"bad", "1"}}}, none,
                                   features.screens, features.pilot_tabs);
  EXPECT_TRUE(page.starts_with(R"(<div class="ind-bar">)")) << page.substr(0, 80);
  // The note goes in as " <b> " and comes out trimmed and escaped. Matching the neighbouring tags
  // too pins its place between the end of the bar and the first panel.
  EXPECT_NE(page.find(R"(</span></div><p class="alert">&lt;b&gt;</p><section class="panel">)"), std::string::npos);
  EXPECT_EQ(page.find("role=\"status\""), std::string::npos) << "no banner";
  core::config_reload();
}

TEST(IndustryFeature, TheSyncJobArchivesThePilotsJobs) {
  testing::TempHome home;
  testing::ScopedEnv contact{"EVE_CONTACT", "pilot@example.com"};
  testing::FakeService fake;
  // The fake service has to exist before its address can be read, and both variables are set
  // before the reload below.
  testing::ScopedEnv esi{"BRELVIX_ESI_URL", fake.base_url().c_str()};
  core::config_reload();
  testing::write_pilots(home, {testing::signed_in_pilot(90000001, "Ava", testing::all_sso_scopes(), "a")});
  fake.on("GET", "/characters/90000001/industry/jobs",
          testing::json_answer(R"([{"job_id": 5, "activity_id": 3, "blueprint_type_id": 691, "runs": 1,
                                    "start_date": "2026-08-18T10:00:00Z", "end_date": "2026-08-19T10:00:00Z",
                                    "status": "active"}])"));
  run_background_job("industry-sync", dashboard_features().work);
  auto db = core::open_app_db(core::app_db_path());
  EXPECT_EQ(db->execAndGet("SELECT count(*) FROM industry_jobs WHERE job_id = 5").getInt64(), 1);
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
