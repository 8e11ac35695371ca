#include "platform/window_raise.hpp"

#include <optional>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace brelvix::platform {
namespace {

class DisplayConnection {
 public:
  DisplayConnection() : display_(XOpenDisplay(nullptr)) {}
  ~DisplayConnection() {
    if (display_) XCloseDisplay(display_);
  }
  DisplayConnection(const DisplayConnection&) = delete;
  DisplayConnection& operator=(const DisplayConnection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

// The raw bytes of a window property of the given type, none when it is not set.
std::optional<std::vector<unsigned char>> read_property(Display* display, Window window, Atom property, Atom type,
                                                        int& format_out) {
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actual_type, &format, &count,
                         &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> bytes;
  if (data && actual_type == type) {
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.emplace(data, data + count * unit);
    format_out = format;
  }
  if (data) XFree(data);
  return bytes;
}

std::optional<std::string> window_title(Display* display, Window window) {
  int format = 0;
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  if (auto name = read_property(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, format)) {
    return std::string(name->begin(), name->end());
  }
  if (auto name = read_property(display, window, XA_WM_NAME, XA_STRING, format)) {
    return std::string(name->begin(), name->end());
  }
  return std::nullopt;
}

// The managed windows from the window manager's list, else the root's children.
std::vector<Window> top_level_windows(Display* display, Window root) {
  int format = 0;
  auto list = read_property(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW, format);
  std::vector<Window> windows;
  if (list && format == 32) {
    const auto* ids = reinterpret_cast<const long*>(list->data());
    for (size_t i = 0; i < list->size() / sizeof(long); ++i) windows.push_back(static_cast<Window>(ids[i]));
    return windows;
  }
  Window root_out = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root_out, &parent, &children, &count)) {
    windows.assign(children, children + count);
    if (children) XFree(children);
  }
  return windows;
}

void activate(Display* display, Window root, Window window) {
  XMapRaised(display, window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // the request comes from an application
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

bool raise_window_titled(std::string_view title) {
  DisplayConnection connection;
  Display* display = connection.get();
  if (!display) return false;
  Window root = DefaultRootWindow(display);
  for (Window window : top_level_windows(display, root)) {
    if (window_title(display, window) == title) {
      activate(display, root, window);
      return true;
    }
  }
  return false;
}

}  // namespace brelvix::platform
