// The PI page is the dashboard's "pi" screen, which places the query's note itself.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/pi/pi_scan_state.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Renders the registered screen from a query with a note and checks that the note comes out
// trimmed, escaped and directly after the closing tag of the bar.
TEST(PiFeature, ThePiScreenShowsItsNoteOnceBelowItsBar) {
  testing::TempHome home;
  core::config_reload();
  *lock_pi_scan_state() = {};
  DashboardFeatures features = dashboard_features();
  PilotSource none = [] { return PilotList(std::vector<PilotSummary>{}); };
  std::string page = render_screen({"pi", std::nullopt, std::nullopt, {{"note", " Saved <b> "}}}, none,
                                   features.screens);
  EXPECT_TRUE(page.starts_with("<div class=\"ind-bar\">")) << page;
  // The two searches also agree when the text is absent; the next check rules that out.
  EXPECT_EQ(page.find("Saved"), page.rfind("Saved"));
  EXPECT_NE(page.find("</div><p class=\"alert\">Saved &lt;b&gt;</p>"), std::string::npos);
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
