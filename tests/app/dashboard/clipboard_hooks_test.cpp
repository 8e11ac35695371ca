// Both programs' start hooks give the donation the same clipboard as the copy route: the
// support character's name reaches the clipboard tool.
#include <gtest/gtest.h>

#include "app/dashboard/dashboard_features.hpp"
#include "app/support/donation.hpp"
#include "app/support/site_check.hpp"
#include "core/config.hpp"
#include "support/fake_clipboard.hpp"
#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

// Runs the start hooks as a program would, then donates and checks both the sentence returned and
// what the fake clipboard received. One fake service plays the site and ESI; the site check has to
// run before the donation, as it brings in the support character that ESI's names answer confirms.
TEST(ClipboardHooks, TheDonationCopiesThroughTheSystemClipboard) {
  testing::TempHome home;
  testing::FakeService fake;
  testing::ScopedEnv site_url("BRELVIX_SITE_URL", fake.base_url().c_str());
  testing::ScopedEnv esi_url("BRELVIX_ESI_URL", fake.base_url().c_str());
  testing::ScopedEnv contact("EVE_CONTACT", "pilot@example.com");
  core::config_reload();
  fake.on("GET", "/app.json",
          testing::json_answer(R"({"support":{"name":"Support Pilot","character_id":2112000009}})"));
  fake.on("POST", "/universe/names",
          testing::json_answer(R"([{"id":2112000009,"name":"Support Pilot","category":"character"}])"));
  run_site_check();
  testing::FakeClipboard clipboard;

  DashboardFeatures features = dashboard_features();
  for (const auto& hook : features.on_start) hook(features.work);
  EXPECT_TRUE(donate_to_support_character().second.starts_with("Copied \"Support Pilot\". "));
  EXPECT_EQ(clipboard.copies(), std::vector<std::string>{"Support Pilot"});

  // Installed hooks outlast the test, so ones that do nothing take their place before the fake
  // clipboard goes away.
  install_donation_hooks({.copy_to_clipboard = [](std::string_view) { return false; },
                          .running_client_names = [] { return std::vector<std::string>(); },
                          .focus_pilot_client = [](std::string_view) {}});
  core::config_reload();
}

}  // namespace
}  // namespace brelvix::app
