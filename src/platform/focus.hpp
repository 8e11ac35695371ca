// Bringing a window of the desktop to the front. Each strategy asks the window system in its
// own way and then waits briefly (about 100 ms) until the window is the active one.
#pragma once

#include <memory>

#include "platform/client_windows.hpp"

namespace brelvix::platform {

enum class FocusStrategy {
  Direct,    // ask the window manager to activate it, as a pager does
  Attached,  // raise it and give it the input focus ourselves
  AltTab,    // map and raise it, then ask again
};

class DesktopFocus {
 public:
  virtual ~DesktopFocus() = default;
  virtual bool is_window(WindowId window) = 0;
  virtual bool is_minimised(WindowId window) = 0;
  virtual void restore(WindowId window) = 0;
  // 0 when no window is active.
  virtual WindowId foreground_window() = 0;
  // Whether the window is the active one afterwards.
  virtual bool bring_to_front(WindowId window, FocusStrategy strategy) = 0;
};

// A connection of the calling thread's own; none without a display.
std::unique_ptr<DesktopFocus> open_desktop_focus();

}  // namespace brelvix::platform
