// The industry screen as the dashboard's features register it: it places its own note, after
// its bar, with no banner in front.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "core/config.hpp"
#include "domain/industry/industry_scan_state.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

TEST(IndustryFeature, TheScreenPlacesItsOwnNoteAfterItsBar) {
  testing::TempHome home;
  core::config_reload();
  *domain::lock_industry_scan_state() = domain::IndustryScanState{};
  DashboardFeatures features = dashboard_features();
  PilotSource none = [] { return PilotList(std::vector<PilotSummary>{}); };
  std::string page = render_screen({"industry", std::nullopt, std::nullopt, {{"note", " <b> "}, {"bad", "1"}}}, none,
                                   features.screens, features.pilot_tabs);
  EXPECT_TRUE(page.starts_with(R"(<div class="ind-bar">)")) << page.substr(0, 80);
  EXPECT_NE(page.find(R"(</span></div><p class="alert">&lt;b&gt;</p><section class="panel">)"), std::string::npos);
  EXPECT_EQ(page.find("role=\"status\""), std::string::npos) << "no banner";
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
