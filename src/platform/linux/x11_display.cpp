#include "platform/linux/x11_display.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "base/unicode.hpp"

namespace brelvix::platform::x11 {
namespace {

std::mutex displays_mutex;
std::set<Display*> our_displays;
// The error codes reported on connections inside an ErrorTrap.
std::map<Display*, std::vector<unsigned char>> trapped_errors;
XErrorHandler previous_handler = nullptr;

// Errors on our connections come from windows of other programs that went away between two
// requests; they are expected and dropped, or kept for the trap that waits for them. Others go
// to whoever handled them before.
int ignore_errors_on_our_displays(Display* display, XErrorEvent* error) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(displays_mutex);
    if (auto trapped = trapped_errors.find(display); trapped != trapped_errors.end()) {
      trapped->second.push_back(error->error_code);
      return 0;
    }
    if (our_displays.contains(display)) return 0;
    previous = previous_handler;
  }
  return previous ? previous(display, error) : 0;
}

// The handler is process-wide and a library may set its own later (GDK does when the window
// opens), so ours is put back in front of it whenever it is needed; theirs still gets theirs.
void install_error_handler() {
  XErrorHandler current = XSetErrorHandler(ignore_errors_on_our_displays);
  if (current == ignore_errors_on_our_displays) return;
  std::lock_guard lock(displays_mutex);
  previous_handler = current;
}

std::string latin1_to_utf8(const std::vector<unsigned char>& bytes) {
  std::u32string text(bytes.begin(), bytes.end());
  return base::encode_utf8(text);
}

}  // namespace

Connection::Connection() : display_(nullptr) {
  install_error_handler();
  display_ = XOpenDisplay(nullptr);
  if (display_) {
    std::lock_guard lock(displays_mutex);
    our_displays.insert(display_);
  }
}

Connection::~Connection() {
  if (!display_) return;
  XCloseDisplay(display_);
  std::lock_guard lock(displays_mutex);
  our_displays.erase(display_);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  install_error_handler();
  std::lock_guard lock(displays_mutex);
  trapped_errors[display_].clear();
}

ErrorTrap::~ErrorTrap() {
  std::lock_guard lock(displays_mutex);
  trapped_errors.erase(display_);
}

std::vector<unsigned char> ErrorTrap::sync() {
  XSync(display_, False);
  std::lock_guard lock(displays_mutex);
  return std::exchange(trapped_errors[display_], {});
}

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

std::optional<std::vector<unsigned char>> read_property(Display* display, Window window, Atom property, Atom type,
                                                        Atom* actual_type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actual, &format, &count, &remaining,
                         &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> bytes;
  if (data && actual != None && (type == AnyPropertyType || actual == type)) {
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.emplace(data, data + count * unit);
    if (actual_type) *actual_type = actual;
  }
  if (data) XFree(data);
  return bytes;
}

std::vector<long> read_longs(Display* display, Window window, const char* property, Atom type) {
  auto bytes = read_property(display, window, atom(display, property), type);
  std::vector<long> values;
  if (!bytes) return values;
  values.resize(bytes->size() / sizeof(long));
  std::copy_n(bytes->data(), values.size() * sizeof(long), reinterpret_cast<unsigned char*>(values.data()));
  return values;
}

std::string window_title(Display* display, Window window) {
  Atom utf8 = atom(display, "UTF8_STRING");
  if (auto name = read_property(display, window, atom(display, "_NET_WM_NAME"), utf8)) {
    return base::lossy_utf8(std::string_view(reinterpret_cast<const char*>(name->data()), name->size()));
  }
  Atom actual = None;
  if (auto name = read_property(display, window, XA_WM_NAME, AnyPropertyType, &actual)) {
    if (actual == XA_STRING) return latin1_to_utf8(*name);
    return base::lossy_utf8(std::string_view(reinterpret_cast<const char*>(name->data()), name->size()));
  }
  return "";
}

uint32_t window_process_id(Display* display, Window window) {
  auto pid = read_longs(display, window, "_NET_WM_PID", XA_CARDINAL);
  return pid.empty() ? 0 : static_cast<uint32_t>(pid.front());
}

bool window_minimised(Display* display, Window window) {
  Atom wm_state = atom(display, "WM_STATE");
  auto state = read_longs(display, window, "WM_STATE", wm_state);
  if (!state.empty() && state.front() == IconicState) return true;
  Atom hidden = atom(display, "_NET_WM_STATE_HIDDEN");
  auto states = read_longs(display, window, "_NET_WM_STATE", XA_ATOM);
  return std::ranges::any_of(states, [&](long s) { return static_cast<Atom>(s) == hidden; });
}

bool window_viewable_or_iconic(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  if (attributes.map_state == IsViewable) return true;
  auto state = read_longs(display, window, "WM_STATE", atom(display, "WM_STATE"));
  return !state.empty() && state.front() == IconicState;
}

std::optional<base::ScreenRect> window_rect(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) return std::nullopt;
  auto extents = read_longs(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  extents.resize(4, 0);  // left, right, top, bottom
  return base::ScreenRect{static_cast<int32_t>(x - extents[0]), static_cast<int32_t>(y - extents[2]),
                          static_cast<int32_t>(x + attributes.width + extents[1]),
                          static_cast<int32_t>(y + attributes.height + extents[3])};
}

Window active_window(Display* display) {
  auto active = read_longs(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return active.empty() ? None : static_cast<Window>(active.front());
}

std::vector<Window> managed_windows(Display* display) {
  Window root = DefaultRootWindow(display);
  auto stacking = read_longs(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  if (!stacking.empty()) return std::vector<Window>(stacking.rbegin(), stacking.rend());
  auto clients = read_longs(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
  if (!clients.empty()) return std::vector<Window>(clients.begin(), clients.end());
  Window root_out = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, root, &root_out, &parent, &children, &count)) {
    windows.assign(children, children + count);
    std::ranges::reverse(windows);
  }
  if (children) XFree(children);
  return windows;
}

void send_to_window_manager(Display* display, Window window, const char* message, long d0, long d1, long d2, long d3,
                            long d4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(display, message);
  event.xclient.format = 32;
  event.xclient.data.l[0] = d0;
  event.xclient.data.l[1] = d1;
  event.xclient.data.l[2] = d2;
  event.xclient.data.l[3] = d3;
  event.xclient.data.l[4] = d4;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void request_activation(Display* display, Window window) {
  constexpr long FROM_PAGER = 2;
  send_to_window_manager(display, window, "_NET_ACTIVE_WINDOW", FROM_PAGER, CurrentTime,
                         static_cast<long>(active_window(display)));
  XFlush(display);
}

}  // namespace brelvix::platform::x11
