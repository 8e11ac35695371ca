/*
 * Builds the GTK window around a WebKit view and steers what that view loads. Start-up turns a
 * port into WindowSettings, builds the window from them and blocks in the GTK loop until the
 * window is destroyed. Each navigation the page attempts passes through on_decide_policy, which
 * asks the navigation filter. Other threads never touch the widgets: they queue a path on the main
 * loop, where show_posted_path loads it. The shared window_state belongs to the main thread; only
 * event_loop_ready is read across threads.
 */
#include "desktop/desktop_window.hpp"

#include <atomic>

#include <fmt/format.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/builtin_assets.hpp"
#include "app/server/session.hpp"
#include "core/config.hpp"
#include "desktop/navigation_filter.hpp"
#include "platform/private_files.hpp"

namespace brelvix::desktop {
namespace {

// Both pointers are borrowed: GTK owns the toplevel window, and the window, as a container, holds
// the view.
struct WindowState {
  uint16_t port = 0;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

// Filled once on the main thread before any posted path can run, never cleared.
WindowState window_state;
// Set before the view exists, so a path posted during the build is accepted and waits in the queue
// until the loop runs.
std::atomic<bool> event_loop_ready{false};

void set_window_icon(GtkWindow* window) {
  for (const auto& asset : app::builtin_assets()) {
    if (asset.name != "icon.ico") continue;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    const auto* bytes = reinterpret_cast<const guchar*>(asset.bytes.data());
    // Closing completes the decoding, so the image is asked for only after both calls succeed. A
    // failed write has already closed the loader, which is why close is skipped then.
    bool loaded = gdk_pixbuf_loader_write(loader, bytes, asset.bytes.size(), nullptr) &&
                  gdk_pixbuf_loader_close(loader, nullptr);
    // Without a readable icon the window keeps the desktop's default one.
    if (GdkPixbuf* icon = loaded ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) gtk_window_set_icon(window, icon);
    // The loader owns the pixbuf, so it is released only after the window has taken its own
    // reference.
    g_object_unref(loader);
  }
}

// Works for the navigation and new-window decision types only, as the cast needs a navigation
// decision. The text is borrowed from the request; a missing address becomes an empty string,
// which the filter refuses.
const char* request_uri(WebKitPolicyDecision* decision) {
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri ? uri : "";
}

// Returning TRUE tells WebKit the decision was made here; FALSE leaves the remaining types, such
// as responses, to its default handling.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    if (on_navigation_request(request_uri(decision), window_state.port)) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // Copied because the borrowed address is still needed after the decision has been answered.
    std::string uri = request_uri(decision);
    webkit_policy_decision_ignore(decision);
    if (on_new_window_request(uri, window_state.port) == NewWindowAction::LoadInView) {
      webkit_web_view_load_uri(view, uri.c_str());
    }
    return TRUE;
  }
  return FALSE;
}

// Runs on the main loop. G_SOURCE_REMOVE makes it run once per posted path, and GLib then calls
// delete_posted_path to free the string.
gboolean show_posted_path(gpointer data) {
  const auto* path = static_cast<const std::string*>(data);
  if (!window_state.view) return G_SOURCE_REMOVE;
  auto url = fmt::format("http://127.0.0.1:{}{}", app::dashboard_port(), *path);
  webkit_web_view_load_uri(window_state.view, url.c_str());
  // A widget has no GdkWindow before it is realized, so the minimized state is read only when
  // there is one.
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_state.window));
  if (surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED)) gtk_window_deiconify(window_state.window);
  if (!gtk_window_is_active(window_state.window)) gtk_window_present(window_state.window);
  return G_SOURCE_REMOVE;
}

// Given to the source as its destroy function, so the string is freed even if the source is
// dropped without running.
void delete_posted_path(gpointer data) { delete static_cast<std::string*>(data); }

}  // namespace

WindowSettings dashboard_window_settings(uint16_t port) {
  return WindowSettings{port, fmt::format("http://127.0.0.1:{}/?k={}", port, app::session_token()),
                        core::config_read()->home_dir / "webview"};
}

std::expected<void, std::string> build_desktop_window(const WindowSettings& settings) {
  // Must come before any other GTK call here; it reports a missing display instead of ending the
  // process as gtk_init would.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("window: cannot open the display"));
  window_state.port = settings.port;
  event_loop_ready.store(true);

  // The web view keeps the session cookie there.
  if (auto made = platform::make_private_folder(settings.profile_dir); !made) {
    return std::unexpected(fmt::format("webview: {}: {}", settings.profile_dir.string(), made.error()));
  }

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, std::string(WINDOW_TITLE).c_str());
  gtk_window_set_default_size(window, WINDOW_WIDTH, WINDOW_HEIGHT);
  set_window_icon(window);
  // Closing the window destroys it, which ends gtk_main and lets open_desktop_window return.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  auto data_dir = settings.profile_dir.string();
  auto cache_dir = (settings.profile_dir / "cache").string();
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // The context holds its own reference to the data manager, and the view below holds one to the
  // context, so the local references are given up.
  g_object_unref(data);
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  g_object_unref(context);
  // Connected before the first load so that the start address goes through the filter too; the
  // filter needs the port stored above.
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  window_state.window = window;
  window_state.view = view;
  webkit_web_view_load_uri(view, settings.start_url.c_str());
  gtk_widget_show_all(GTK_WIDGET(window));
  return {};
}

// When the build fails, once_built is not called and the loop never starts.
std::expected<int, std::string> open_desktop_window(uint16_t port, const std::function<void()>& once_built) {
  if (auto built = build_desktop_window(dashboard_window_settings(port)); !built) return std::unexpected(built.error());
  once_built();
  gtk_main();
  return 0;
}

void navigate_desktop_window(std::string_view path) {
  // A path must stay on the dashboard: "@host" after the port would name another server.
  if (!event_loop_ready.load() || !path.starts_with('/')) return;
  // An idle source on the main loop's context, not g_main_context_invoke: that would run the
  // call right here when this thread happens to be able to acquire the context.
  GSource* source = g_idle_source_new();
  // Idle sources start at a lower priority, where steady window events and redraws could hold the
  // path back.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, show_posted_path, new std::string(path), delete_posted_path);
  g_source_attach(source, g_main_context_default());
  // The context keeps the attached source alive; this drops only the creator's reference.
  g_source_unref(source);
}

}  // namespace brelvix::desktop
