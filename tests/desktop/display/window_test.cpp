// The desktop window in this process, on a loopback page the test serves: an outside link
// goes to the browser set up in the XDG settings while the view stays, and a posted path
// loads in the view and brings a minimised window back.
// gtest before the X11 headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "desktop/desktop_window.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "support/fake_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_home.hpp"

namespace brelvix::desktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Runs the main loop until `done`, at most `limit`.
bool pump_until(const std::function<bool()>& done, milliseconds limit) {
  auto deadline = steady_clock::now() + limit;
  while (!done()) {
    if (steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

GtkWindow* brelvix_window() {
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* it = windows; it; it = it->next) {
    auto* window = GTK_WINDOW(it->data);
    if (gtk_window_get_title(window) && std::string(gtk_window_get_title(window)) == WINDOW_TITLE) found = window;
  }
  g_list_free(windows);
  return found;
}

WebKitWebView* brelvix_view() { return WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(brelvix_window()))); }

std::string view_uri() {
  const char* uri = webkit_web_view_get_uri(brelvix_view());
  return uri ? uri : "";
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether a WebKit helper process started by this one still runs (a zombie has ended).
bool web_helpers_running() {
  const std::string parent = std::to_string(::getpid());
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = read_file(entry.path() / "stat");
    // "pid (comm) state ppid ...": the name may hold blanks, so it is read up to the last ')'.
    size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos || stat.find("(WebKit") == std::string::npos) continue;
    std::istringstream rest(stat.substr(name_end + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == parent && state != "Z") return true;
  }
  return false;
}

// The web view's helper processes write its cache into the profile after the page has
// loaded, so the window goes and they are waited for before the test's home is removed.
struct WindowCloser {
  ~WindowCloser() {
    GtkWindow* window = brelvix_window();
    if (!window) return;
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(gtk_main_quit), nullptr);
    gtk_widget_destroy(GTK_WIDGET(window));
    EXPECT_TRUE(pump_until([] { return !web_helpers_running(); }, seconds(10))) << "the web view's helpers still run";
  }
};

// xdg-open's generic mode reads the default handler of https from the XDG settings: here a
// script that writes down the address it was given.
void install_browser_recorder(const testing::TempHome& home, const fs::path& record) {
  fs::path script = home.root() / "browser.sh";
  std::ofstream(script) << "#!/bin/sh\necho \"$1\" > " << record.string() << ".part && mv " << record.string()
                        << ".part " << record.string() << "\n";
  fs::permissions(script, fs::perms::owner_all);
  fs::create_directories(home.root() / "share" / "applications");
  std::ofstream(home.root() / "share" / "applications" / "brelvix-test-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
      << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
  fs::create_directories(home.root() / "config");
  std::ofstream(home.root() / "config" / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/http=brelvix-test-browser.desktop\n"
         "x-scheme-handler/https=brelvix-test-browser.desktop\n";
}

constexpr const char* kLinkPage =
    "<!doctype html><html><head><title>Links</title></head><body style=\"margin:0\">"
    "<a href=\"https://example.org/outside?x=1\" style=\"display:block;width:100vw;height:100vh;background:#234\">"
    "outside</a></body></html>";

TEST(DesktopWindow, OutsideLinksGoToTheBrowserAndPostedPathsLoadInTheView) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no X display (run through with_display.sh)";
  if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
  testing::TempHome home;
  WindowCloser closer;
  fs::path record = home.root() / "opened";
  install_browser_recorder(home, record);
  // The test's folder first, then the system's, where GLib finds its settings schemas.
  std::string data_dirs = (home.root() / "share").string() + ":/usr/local/share:/usr/share";
  testing::ScopedEnv xdg_data_dirs("XDG_DATA_DIRS", data_dirs.c_str());
  testing::ScopedEnv desktop("XDG_CURRENT_DESKTOP", nullptr);
  testing::ScopedEnv session("DESKTOP_SESSION", nullptr);

  testing::FakeService dashboard;
  dashboard.on("GET", "/", testing::FakeResponse{.body = kLinkPage, .content_type = "text/html"});
  dashboard.on("GET", "/next", testing::FakeResponse{.body = "<title>Next</title>next", .content_type = "text/html"});
  std::string port_text = dashboard.base_url().substr(dashboard.base_url().rfind(':') + 1);
  testing::ScopedEnv port_env("BRELVIX_PORT", port_text.c_str());
  auto port = static_cast<uint16_t>(std::stoi(port_text));
  std::string start = dashboard.base_url() + "/";

  ASSERT_TRUE(build_desktop_window(WindowSettings{port, start, home.home() / "webview"}).has_value());
  ASSERT_NE(brelvix_window(), nullptr);
  ASSERT_TRUE(pump_until([&] { return view_uri() == start && !webkit_web_view_is_loading(brelvix_view()); }, seconds(15)));
  EXPECT_TRUE(fs::is_directory(home.home() / "webview"));

  auto xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(brelvix_window())));
  std::string click = "xdotool mousemove --window " + std::to_string(xid) + " 300 300 click 1";
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(brelvix_window())); }, seconds(5)));
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_TRUE(pump_until([&] { return fs::exists(record); }, seconds(10))) << "the browser recorder got nothing";
  EXPECT_EQ(read_file(record), "https://example.org/outside?x=1\n");
  pump_until([] { return false; }, milliseconds(300));
  EXPECT_EQ(view_uri(), start);

  gtk_window_iconify(brelvix_window());
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(brelvix_window()));
  ASSERT_TRUE(pump_until([&] { return gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED; }, seconds(5)));
  std::thread([] {
    navigate_desktop_window("@example.org/");
    navigate_desktop_window("/next?x=1");
  }).join();
  EXPECT_TRUE(pump_until([&] { return view_uri() == dashboard.base_url() + "/next?x=1"; }, seconds(10))) << view_uri();
  EXPECT_TRUE(pump_until([&] { return !(gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED); }, seconds(5)));
  // The address changes when the load starts; the request reaches the dashboard a moment later.
  EXPECT_TRUE(pump_until([&] { return dashboard.count("GET", "/next") >= 1; }, seconds(10)));
  EXPECT_EQ(dashboard.count("GET", "/next"), 1u);
}

}  // namespace
}  // namespace brelvix::desktop
