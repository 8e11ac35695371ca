// What the X11 facilities share: a connection of the calling thread's own, properties read
// as bytes, texts or 32-bit values, the window manager's window list and its client
// messages. An error on one of these connections (a window that vanished meanwhile) is
// ignored rather than ending the process, as Xlib's default would, or kept for a trap.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "base/screen_geometry.hpp"

namespace brelvix::platform::x11 {

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  Display* display_;
};

// While it lives, the errors the server reports on this connection are kept rather than
// dropped, so a request another program can refuse (a key grab) is told apart from one that
// worked, also while other threads use Xlib. One trap per connection at a time.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Waits until the server has handled every request sent so far; the error codes it reported
  // since the trap was set or last synced.
  std::vector<unsigned char> sync();

 private:
  Display* display_;
};

Atom atom(Display* display, const char* name);

// The raw bytes of a property of that type (any type for AnyPropertyType); none when unset.
std::optional<std::vector<unsigned char>> read_property(Display* display, Window window, Atom property, Atom type,
                                                        Atom* actual_type = nullptr);
// The values of a 32-bit property (windows, atoms, cardinals).
std::vector<long> read_longs(Display* display, Window window, const char* property, Atom type);

// _NET_WM_NAME, else WM_NAME, as UTF-8.
std::string window_title(Display* display, Window window);
uint32_t window_process_id(Display* display, Window window);
// WM_STATE says iconic, or _NET_WM_STATE holds the hidden state.
bool window_minimised(Display* display, Window window);
bool window_viewable_or_iconic(Display* display, Window window);
// The outer rectangle of a managed window (its frame extents around it) on the screen.
std::optional<base::ScreenRect> window_rect(Display* display, Window window);
Window active_window(Display* display);

// Managed windows topmost first: the stacking list reversed, else the client list, else the
// root's children.
std::vector<Window> managed_windows(Display* display);

// A client message to the root window, as window managers expect requests.
void send_to_window_manager(Display* display, Window window, const char* message, long d0, long d1 = 0, long d2 = 0,
                            long d3 = 0, long d4 = 0);

// Asks the window manager to activate the window, as a pager does.
void request_activation(Display* display, Window window);

}  // namespace brelvix::platform::x11
