/*
 * Opens the X11 desktop windows, or gives null when there is no connection to a display.
 */
#include "platform/client_windows.hpp"

#include "platform/linux/x11_desktop.hpp"

namespace brelvix::platform {

std::unique_ptr<DesktopWindows> open_desktop_windows() {
  auto desktop = std::make_unique<x11::X11Desktop>();
  if (!desktop->connected()) return nullptr;
  return desktop;
}

}  // namespace brelvix::platform
