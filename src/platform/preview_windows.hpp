// The window system as the client previews' thread uses it: small always-on-top windows of
// its own that never take the focus, live scaled thumbnails of other windows inside them,
// the active window, a popup menu, and one wait for the next input, window event or wake-up.
// Everything here belongs to the one thread that opened it; only the waker may be called from
// other threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_picture.hpp"
#include "platform/client_windows.hpp"
#include "platform/global_hotkeys.hpp"

namespace brelvix::platform {

using ThumbnailId = uint64_t;  // 0: none

struct PreviewEvent {
  enum class Kind {
    Timeout,           // the wait ran out
    Wake,              // another thread called the waker
    Paint,             // `window` must be painted again
    Press,             // left button down on `window`
    Motion,            // the pointer moved over `window` with the left button down
    Release,           // left button up
    RightClick,        // right button up
    Wheel,             // `wheel` is +1 (up) or -1 (down)
    MoveEnded,         // the move started with `begin_move` is over
    ForegroundChanged, // another window became the active one
    MinimiseChanged,   // the client `window` of a thumbnail was minimised or restored
    Hotkey,            // the held hotkey `hotkey` was pressed
  };
  Kind kind = Kind::Timeout;
  WindowId window = 0;
  base::ScreenPoint point{};  // the pointer on the screen
  int wheel = 0;
  int32_t hotkey = 0;
};

struct MenuItem {
  int id = 0;  // 0 is a separator
  std::string text;
};

class PreviewWindowSystem : public DesktopWindows {
 public:
  // A hidden window of ours at that place and size; 0 when it can't be made.
  virtual WindowId create_window(base::ScreenRect rect, std::string_view title) = 0;
  virtual void destroy_window(WindowId window) = 0;
  // Shows without activating, or hides.
  virtual void show_window(WindowId window, bool shown) = 0;
  virtual void resize_window(WindowId window, base::ScreenSize size) = 0;
  virtual void move_window(WindowId window, base::ScreenPoint corner) = 0;
  virtual void raise_topmost(WindowId window) = 0;
  // Asks for a Paint event of the window.
  virtual void invalidate(WindowId window) = 0;
  // The picture covers the window; visible thumbnails are drawn over it.
  virtual void paint(WindowId window, const base::ScreenPicture& picture) = 0;
  virtual int32_t text_width(std::string_view text, bool bold) = 0;
  // Hands the window to the window manager's move, which follows the pointer until the
  // button is let go; a MoveEnded event follows.
  virtual void begin_move(WindowId window, base::ScreenPoint pointer) = 0;
  // The chosen item's id; none when the menu was dismissed.
  virtual std::optional<int> popup_menu(WindowId owner, base::ScreenPoint at, const std::vector<MenuItem>& items) = 0;

  // `source`'s picture kept up to date inside `window`; 0 when that can't be set up.
  virtual ThumbnailId register_thumbnail(WindowId window, WindowId source) = 0;
  // Where in its window the thumbnail goes, and whether it is drawn at all.
  virtual void update_thumbnail(ThumbnailId thumbnail, base::ScreenRect rect, bool visible) = 0;
  virtual void unregister_thumbnail(ThumbnailId thumbnail) = 0;
  // Copies the visible thumbnails' pictures again, for clients that don't report drawing.
  virtual void refresh_thumbnails() = 0;

  // 0 when no window is active.
  virtual WindowId foreground_window() = 0;
  virtual bool belongs_to_this_process(WindowId window) = 0;
  // The size of the window's own area, without any frame.
  virtual std::optional<base::ScreenSize> client_size(WindowId window) = 0;

  // The switch hotkeys, held on this connection for the whole desktop. A key another program
  // or another hotkey of ours holds, or one this keyboard lacks, can't be held. A press comes
  // as one Hotkey event however long the key is held.
  virtual bool hold_hotkey(const Hotkey& key) = 0;
  virtual void release_hotkeys() = 0;

  // Waits at most `wait` for the next event.
  virtual PreviewEvent next_event(std::chrono::milliseconds wait) = 0;
  // Ends the current or next wait with a Wake event; safe from any thread.
  virtual std::function<void()> waker() = 0;
};

// A connection of the calling thread's own; none without a display.
std::unique_ptr<PreviewWindowSystem> open_preview_window_system();

}  // namespace brelvix::platform
