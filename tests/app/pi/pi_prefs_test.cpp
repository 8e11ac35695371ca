/*
 * Checks that the PI settings come from the stored preference at each load, so a change counts at
 * once, and that tax percentages arrive as fractions.
 */
#include "app/pi/pi_prefs.hpp"

#include <gtest/gtest.h>

#include "core/config.hpp"
#include "core/settings.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

TEST(PiPrefs, ReadTheStoredPiPreferenceAfreshEachTime) {
  testing::TempHome home;
  // Runs once the temporary home exists, so that no configuration read earlier carries over.
  core::config_reload();
  EXPECT_EQ(load_pi_settings().tax, 0.1);  // nothing stored: every default
  ASSERT_TRUE(core::pref_put("pi", core::Json{{"systems", core::Json::array({"Amamake"})}, {"tax_pct", 5}}));
  domain::PiSettings settings = load_pi_settings();
  EXPECT_EQ(settings.systems, std::vector<std::string>{"Amamake"});
  EXPECT_EQ(settings.tax, 0.05);
  ASSERT_TRUE(core::pref_put("pi", core::Json{{"tax_pct", 12}}));
  EXPECT_EQ(load_pi_settings().tax, 0.12);
}

}  // namespace
}  // namespace brelvix::app
