/*
 * Checks that load_industry_settings goes back to the stored preference on each call: it gives the
 * default when nothing is stored, then what the latest pref_put wrote, with a share_pct of 25
 * coming back as the fraction 0.25.
 */
#include "app/prefs/industry_prefs.hpp"

#include <gtest/gtest.h>

#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

TEST(IndustryPrefs, ReadTheStoredIndustryPreferenceAfreshEachTime) {
  testing::TempHome home;
  core::config_reload();
  EXPECT_EQ(load_industry_settings().buy_hub, 60008494);  // nothing stored: every default
  ASSERT_TRUE(core::pref_put("industry", core::Json{{"buy_hub", 60003760}, {"share_pct", 25}}));
  domain::IndustrySettings settings = load_industry_settings();
  EXPECT_EQ(settings.buy_hub, 60003760);
  EXPECT_EQ(settings.share, 0.25);
  ASSERT_TRUE(core::pref_put("industry", core::Json{{"buy_hub", 60011866}}));
  EXPECT_EQ(load_industry_settings().buy_hub, 60011866);
}

}  // namespace
}  // namespace brelvix::app
