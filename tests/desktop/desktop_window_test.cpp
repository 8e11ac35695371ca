/*
 * Checks that the window starts on the loopback dashboard with the session token in its address,
 * and that navigating without a window queues nothing.
 */
#include "desktop/desktop_window.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "app/server/session.hpp"
#include "core/config.hpp"
#include "support/temp_home.hpp"

namespace brelvix::desktop {
namespace {

TEST(DesktopWindow, StartsSignedInOnTheLoopbackDashboardWithItsOwnProfile) {
  testing::TempHome home;
  core::config_reload();
  auto settings = dashboard_window_settings(8123);
  EXPECT_EQ(settings.port, 8123);
  EXPECT_EQ(settings.start_url, "http://127.0.0.1:8123/?k=" + app::session_token());
  EXPECT_EQ(settings.profile_dir, home.home() / "webview");
  core::config_reload();
}

TEST(DesktopWindow, APathPostedBeforeTheWindowExistsIsDropped) {
  navigate_desktop_window("/");
  // Null means GLib's default main context, where a posted call would be waiting.
  EXPECT_FALSE(g_main_context_pending(nullptr));
}

}  // namespace
}  // namespace brelvix::desktop
