// The desktop's windows and monitors over one X connection, for every facility that lists
// them: on its own (`open_desktop_windows`) or inside the previews' window system.
#pragma once

#include <X11/Xlib.h>

#include "platform/client_windows.hpp"
#include "platform/linux/x11_display.hpp"

namespace brelvix::platform::x11 {

// RandR monitors (the primary one marked), each with the desktop's work area clipped to it;
// the whole screen as one monitor where RandR 1.5 is missing.
std::vector<base::DisplayMonitor> list_monitors(Display* display);

template <class Facility>
class DesktopOver : public Facility {
 public:
  std::vector<WindowId> top_level_windows() override {
    auto windows = managed_windows(display());
    return std::vector<WindowId>(windows.begin(), windows.end());
  }
  bool is_visible(WindowId window) override { return window_viewable_or_iconic(display(), window); }
  std::string title(WindowId window) override { return window_title(display(), window); }
  uint32_t process_id(WindowId window) override { return window_process_id(display(), window); }
  bool is_minimised(WindowId window) override { return window_minimised(display(), window); }
  std::optional<base::ScreenRect> window_rect(WindowId window) override {
    return x11::window_rect(display(), window);
  }
  std::vector<base::DisplayMonitor> monitors() override { return list_monitors(display()); }

 protected:
  virtual Display* display() const = 0;
};

class X11Desktop final : public DesktopOver<DesktopWindows> {
 public:
  bool connected() const { return static_cast<bool>(connection_); }

 protected:
  Display* display() const override { return connection_.get(); }

 private:
  Connection connection_;
};

}  // namespace brelvix::platform::x11
