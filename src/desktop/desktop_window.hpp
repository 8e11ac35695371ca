// The desktop window: one GTK window titled "Brelvix" holding a WebKit web view on the local
// dashboard, its navigation filter, and the way other threads send it to a dashboard page.
// Everything here but `navigate_desktop_window` runs on the main thread.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brelvix::desktop {

inline constexpr std::string_view WINDOW_TITLE = "Brelvix";
inline constexpr int WINDOW_WIDTH = 1440;
inline constexpr int WINDOW_HEIGHT = 900;

struct WindowSettings {
  uint16_t port = 0;
  std::string start_url;
  std::filesystem::path profile_dir;
};

// The dashboard on `port` signed in with the session token, the profile in `<home>/webview`.
WindowSettings dashboard_window_settings(uint16_t port);

// Starts the event loop's machinery, takes posted paths from then on, and shows the window.
// The error is "window: …" or "webview: …".
std::expected<void, std::string> build_desktop_window(const WindowSettings& settings);

// Builds the window, runs `once_built`, then runs the event loop until the window is closed;
// the exit code is 0.
std::expected<int, std::string> open_desktop_window(uint16_t port, const std::function<void()>& once_built);

// Any thread: loads that dashboard path ("/…") in the window and brings the window to the
// front. Does nothing before the window's event loop exists.
void navigate_desktop_window(std::string_view path);

}  // namespace brelvix::desktop
