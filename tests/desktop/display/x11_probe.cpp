/*
 * Answers the tests' questions about windows from the properties that the window manager and the
 * programs leave on the X server, and sends requests back to the window manager. The property
 * questions go through property(), which yields no bytes when there is nothing to read, so a
 * missing property comes out as "no" or "none". These need an open connection, so connected() has
 * to be checked first. The picture functions use GDK's own connection instead and share
 * window_pixels(), while key presses and activation are left to xdotool.
 */
#include "x11_probe.hpp"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace brelvix::testing {
namespace {

// The raw value of a property, empty when it is missing or has another type. The length asked for
// counts 32-bit units, so up to 262144 bytes are read.
std::vector<unsigned char> property(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned char> bytes;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 16, False, type, &actual,
                         &format, &count, &remaining, &data) == Success &&
      data && actual == type) {
    // Xlib hands over 32-bit items as an array of long, which takes 8 bytes each on 64-bit Linux:
    // three window ids fill 24 bytes, not 12.
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    bytes.assign(data, data + count * unit);
  }
  // Xlib allocates the buffer even for a value that was not wanted, so it is freed outside the
  // condition.
  if (data) XFree(data);
  return bytes;
}

std::vector<long> longs(const std::vector<unsigned char>& bytes) {
  std::vector<long> values(bytes.size() / sizeof(long));
  for (size_t i = 0; i < values.size(); ++i) values[i] = reinterpret_cast<const long*>(bytes.data())[i];
  return values;
}

}  // namespace

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {}

X11Probe::~X11Probe() {
  if (display_) XCloseDisplay(display_);
}

bool X11Probe::has_window_manager() {
  return !property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

// Looks only at windows the window manager lists as its clients, compares titles byte for byte as
// UTF-8, and returns the first match.
std::optional<Window> X11Probe::find_window_titled(std::string_view title) {
  Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  for (long id : longs(property(display_, DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW))) {
    auto name = property(display_, static_cast<Window>(id), "_NET_WM_NAME", utf8);
    if (std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) == title) {
      return static_cast<Window>(id);
    }
  }
  return std::nullopt;
}

std::pair<int, int> X11Probe::size_of(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

std::pair<int, int> X11Probe::position_of(Window window) {
  int x = 0, y = 0;
  Window child = 0;
  // Window managers often put a window inside a frame, which makes its own x and y relative to
  // that frame. Translating its corner to the root window gives the place on the screen.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y};
}

bool X11Probe::is_minimised(Window window) {
  Atom hidden = XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False);
  for (long state : longs(property(display_, window, "_NET_WM_STATE", XA_ATOM))) {
    if (static_cast<Atom>(state) == hidden) return true;
  }
  return false;
}

bool X11Probe::has_icon(Window window) {
  return !property(display_, window, "_NET_WM_ICON", XA_CARDINAL).empty();
}

void X11Probe::minimise(Window window) {
  XIconifyWindow(display_, window, DefaultScreen(display_));
  // No reply is read here, so without the flush the request could stay in Xlib's buffer. The call
  // does not wait for the window to change.
  XFlush(display_);
}

void X11Probe::close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // a pager or taskbar asks: the window manager obeys at once
  // Sent to the root window with these two masks, as EWMH asks, so that it reaches the window
  // manager and not the program's window.
  XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

Window X11Probe::active_window() {
  auto active = longs(property(display_, DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW));
  return active.empty() ? 0 : static_cast<Window>(active.front());
}

bool xdotool(const std::string& arguments) {
  // When the time is up, timeout exits with 124, which counts as failure like any other non-zero
  // status. The text passes through a shell, so blanks separate arguments.
  return std::system(("timeout 20 xdotool " + arguments).c_str()) == 0;
}

bool activate_window(Window window) {
  // Each try may take 5 s, so a window that never comes forward costs about 15 s.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (std::system(("timeout 5 xdotool windowactivate --sync " + std::to_string(window)).c_str()) == 0) return true;
  }
  return false;
}

// The window's pixels through GDK, which reads any window of the display; null when it can't.
GdkPixbuf* window_pixels(Window window) {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), window);
  if (!foreign) return nullptr;
  GdkPixbuf* pixels = gdk_pixbuf_get_from_window(foreign, 0, 0, gdk_window_get_width(foreign),
                                                 gdk_window_get_height(foreign));
  // Only the wrapper is released; the pixels are a separate object that the caller must unref.
  g_object_unref(foreign);
  return pixels;
}

bool save_window_png(Window window, const std::filesystem::path& path) {
  GdkPixbuf* pixels = window_pixels(window);
  bool saved = pixels && gdk_pixbuf_save(pixels, path.c_str(), "png", nullptr, nullptr);
  if (pixels) g_object_unref(pixels);
  return saved;
}

std::optional<WindowPicture> window_picture(Window window) {
  GdkPixbuf* pixels = window_pixels(window);
  if (!pixels) return std::nullopt;
  WindowPicture picture{gdk_pixbuf_get_width(pixels), gdk_pixbuf_get_height(pixels), {}};
  const guchar* data = gdk_pixbuf_get_pixels(pixels);
  int channels = gdk_pixbuf_get_n_channels(pixels);
  int stride = gdk_pixbuf_get_rowstride(pixels);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Rows may be padded at the end, so a row starts at y * stride and not at y * width *
      // channels.
      const guchar* p = data + y * stride + x * channels;
      // Red, green and blue of 0x12, 0x34 and 0x56 become 0x123456; an alpha byte is left out.
      picture.pixels.push_back(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
  }
  g_object_unref(pixels);
  return picture;
}

// Samples every fourth pixel both ways, so 800 x 600 gives 200 x 150 = 30000 samples. A colour
// that appears only between them is not counted.
size_t window_colours(Window window) {
  auto picture = window_picture(window);
  if (!picture) return 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < picture->height; y += 4) {
    for (int x = 0; x < picture->width; x += 4) colours.insert(picture->at(x, y));
  }
  return colours.size();
}

}  // namespace brelvix::testing
