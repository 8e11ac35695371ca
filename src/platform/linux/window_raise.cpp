#include "platform/window_raise.hpp"

#include "platform/linux/x11_display.hpp"

namespace brelvix::platform {

bool raise_window_titled(std::string_view title) {
  x11::Connection connection;
  Display* display = connection.get();
  if (!display) return false;
  for (Window window : x11::managed_windows(display)) {
    if (x11::window_title(display, window) == title) {
      XMapRaised(display, window);
      constexpr long FROM_APPLICATION = 1;
      x11::send_to_window_manager(display, window, "_NET_ACTIVE_WINDOW", FROM_APPLICATION, CurrentTime);
      XFlush(display);
      return true;
    }
  }
  return false;
}

}  // namespace brelvix::platform
