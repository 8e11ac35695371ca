// The top-level windows of the user's desktop as the window manager lists them, with what
// tells a game client apart: title, owning process, whether it is shown or minimised. Which
// of them are clients is decided above; this only asks the window system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/screen_geometry.hpp"

namespace brelvix::platform {

// A window of the desktop; 0 is none.
using WindowId = uint64_t;

class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;
  // Topmost first.
  virtual std::vector<WindowId> top_level_windows() = 0;
  // Shown on screen, or minimised (which still counts as shown).
  virtual bool is_visible(WindowId window) = 0;
  // UTF-8; empty when the window has none or is gone.
  virtual std::string title(WindowId window) = 0;
  // 0 when the window does not say.
  virtual uint32_t process_id(WindowId window) = 0;
  virtual bool is_minimised(WindowId window) = 0;
  // The window's outer rectangle (with its frame) on the screen.
  virtual std::optional<base::ScreenRect> window_rect(WindowId window) = 0;
  // The monitors in the order the system reports them, not yet numbered.
  virtual std::vector<base::DisplayMonitor> monitors() = 0;
};

// A connection of the calling thread's own; none without a display.
std::unique_ptr<DesktopWindows> open_desktop_windows();

}  // namespace brelvix::platform
