// What the display tests ask of the X server: the managed windows by title, their size and
// minimised state, and a screenshot of one of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <X11/Xlib.h>

#include "support/eventually.hpp"

namespace brelvix::testing {

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;

  bool connected() const { return display_ != nullptr; }
  // A window manager that speaks EWMH is running.
  bool has_window_manager();

  std::optional<Window> find_window_titled(std::string_view title);
  std::pair<int, int> size_of(Window window);
  // The window's corner on the screen.
  std::pair<int, int> position_of(Window window);
  bool is_minimised(Window window);
  bool has_icon(Window window);
  void minimise(Window window);
  // Asks the window manager to close the window, as its close button does.
  void close(Window window);
  // _NET_ACTIVE_WINDOW; 0 when none.
  Window active_window();

 private:
  Display* display_;
};

// Runs xdotool with these arguments, for at most 20 s: its --sync waits have no end of their
// own, and one the window manager never answers must fail the test, not hang it.
bool xdotool(const std::string& arguments);

// Brings the window to the front and waits until it is there, asking up to three times: a window
// manager busy with another new window can let a request go.
bool activate_window(Window window);

// The window's pixels, 0xRRGGBB row after row; none when they can't be read.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
std::optional<WindowPicture> window_picture(Window window);

// Writes the window's pixels as a PNG; false when they can't be read.
bool save_window_png(Window window, const std::filesystem::path& path);

// How many different colours the window shows (0 when its pixels can't be read); a window
// whose view has not painted yet shows one.
size_t window_colours(Window window);

}  // namespace brelvix::testing
