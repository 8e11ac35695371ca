/*
 * Examines, restores and activates windows over an X11 connection. The constructor asks for
 * property changes on the root window; bring_to_front sends its request and then sleeps on those
 * events until the window is the active one or the wait runs out. Opening gives null without a
 * connection, so the methods that use the display can count on having one.
 */
#include "platform/focus.hpp"

#include <chrono>

#include <poll.h>

#include "platform/linux/x11_display.hpp"

namespace brelvix::platform {
namespace {

constexpr auto ACTIVATION_WAIT = std::chrono::milliseconds(100);

class X11Focus final : public DesktopFocus {
 public:
  X11Focus() {
    // Without this mask the root's changes would not arrive and nothing would wake the wait early.
    if (Display* d = connection_.get()) XSelectInput(d, DefaultRootWindow(d), PropertyChangeMask);
  }
  bool connected() const { return static_cast<bool>(connection_); }

  bool is_window(WindowId window) override {
    XWindowAttributes attributes{};
    return window != 0 && XGetWindowAttributes(display(), window, &attributes) != 0;
  }
  bool is_minimised(WindowId window) override { return x11::window_minimised(display(), window); }
  void restore(WindowId window) override {
    // Mapping an iconic window asks the window manager to show it again.
    XMapWindow(display(), window);
    // No reply is read here, so without the flush the request could stay in Xlib's buffer.
    XFlush(display());
  }
  WindowId foreground_window() override { return x11::active_window(display()); }

  bool bring_to_front(WindowId window, FocusStrategy strategy) override {
    Display* d = display();
    switch (strategy) {
      case FocusStrategy::Direct:
        x11::request_activation(d, window);
        break;
      case FocusStrategy::Attached:
        // Sets the input focus directly instead of requesting activation, yet success is still
        // judged by which window is reported active.
        XRaiseWindow(d, window);
        XSetInputFocus(d, window, RevertToParent, CurrentTime);
        XFlush(d);
        break;
      case FocusStrategy::AltTab:
        XMapRaised(d, window);
        x11::request_activation(d, window);
        break;
    }
    return wait_until_active(window);
  }

 private:
  Display* display() const { return connection_.get(); }

  // The window manager names the active window on the root; each change wakes the wait.
  bool wait_until_active(WindowId window) {
    Display* d = display();
    auto deadline = std::chrono::steady_clock::now() + ACTIVATION_WAIT;
    for (;;) {
      if (x11::active_window(d) == window) return true;
      // Emptied before the poll, which events left on the socket would wake at once. Their content
      // isn't looked at, as the active window is asked for anew on each pass.
      while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // One last look, so a change during the final sleep still counts.
      if (left.count() <= 0) return x11::active_window(d) == window;
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
    }
  }

  x11::Connection connection_;
};

}  // namespace

std::unique_ptr<DesktopFocus> open_desktop_focus() {
  auto focus = std::make_unique<X11Focus>();
  if (!focus->connected()) return nullptr;
  return focus;
}

}  // namespace brelvix::platform
