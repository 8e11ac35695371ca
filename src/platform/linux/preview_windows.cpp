/*
 * Runs small undecorated X11 windows that show live, scaled copies of other programs' windows, and
 * turns X events into PreviewEvents for a caller that loops on next_event. Drawing goes through a
 * back buffer per window: paint fills it with the picture and the thumbnails, while a changed
 * source redraws just its own rectangle. X events pass through translate, which either queues an
 * event or marks a window dirty or a thumbnail stale, and next_event then works off those marks. A
 * popup menu runs its own event loop and sets aside what belongs to other windows, for next_event
 * to handle later. A window move is handed to the window manager and watched by polling until it
 * ends.
 */
#include "platform/preview_windows.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xrender.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/linux/x11_desktop.hpp"
#include "platform/linux/x11_hotkeys.hpp"
#include "platform/linux/x11_painter.hpp"

namespace brelvix::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Button1MotionMask reports motion just while the left button is held, so a pointer passing over a
// preview causes no events.
constexpr long OWN_WINDOW_EVENTS =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | StructureNotifyMask;
// Selected on windows of other programs: structure changes tell when the source pixmap must be
// named again, property changes tell of minimising.
constexpr long SOURCE_EVENTS = StructureNotifyMask | PropertyChangeMask;
constexpr long MENU_EVENTS = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask;
// While the window manager moves a window, the pointer is looked at this often.
constexpr auto MOVE_POLL = std::chrono::milliseconds(20);
// After the button is let go, the window manager's last configure notice is awaited this long.
constexpr auto MOVE_SETTLE = std::chrono::milliseconds(150);

constexpr int MENU_ROW = 22;
constexpr int MENU_SEPARATOR = 7;
constexpr int MENU_PAD = 12;
constexpr base::Rgb MENU_BACKGROUND = 0x101a26;
constexpr base::Rgb MENU_HOVER = 0x23344a;
constexpr base::Rgb MENU_TEXT = 0xdbe5ee;
constexpr base::Rgb MENU_LINE = 0x2c3e55;

// The size asked for and the size the back buffer was made with are kept apart; ensure_back
// rebuilds the buffer when they differ.
struct OwnWindow {
  base::ScreenSize size{};
  Pixmap back = None;
  Picture back_picture = None;
  base::ScreenSize back_size{};
};

// A live copy of `source` drawn into `rect` of our own `window`, with `rect` in that window's
// coordinates. `pixmap` and `picture` are None while the source has nothing to show, and `stale`
// means the drawn copy is out of date.
struct Thumbnail {
  Window window = None;
  Window source = None;
  base::ScreenRect rect;
  bool visible = false;
  Damage damage = None;
  Pixmap pixmap = None;
  Picture picture = None;
  base::ScreenSize source_size;
  bool stale = false;
};

class X11PreviewWindows final : public x11::DesktopOver<PreviewWindowSystem> {
 public:
  X11PreviewWindows() {
    Display* d = connection_.get();
    if (!d) return;
    wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int event_base = 0, error_base = 0, major = 0, minor = 2;
    // XCompositeNameWindowPixmap came with version 0.2 of the extension, hence the version test.
    // The event and error bases share scratch variables, except the damage event base, which
    // translate needs to recognise damage notices.
    thumbnails_supported_ = XCompositeQueryExtension(d, &event_base, &error_base) &&
                            XCompositeQueryVersion(d, &major, &minor) && (major > 0 || minor >= 2) &&
                            XRenderQueryExtension(d, &event_base, &error_base) &&
                            XDamageQueryExtension(d, &damage_event_base_, &error_base);
    // May be null; the back buffers then get no Picture and draw_thumbnail draws nothing.
    window_format_ = XRenderFindVisualFormat(d, DefaultVisual(d, DefaultScreen(d)));
    // Changes of the active window are announced as a property change on the root window.
    XSelectInput(d, root(), PropertyChangeMask);
    active_atom_ = x11::atom(d, "_NET_ACTIVE_WINDOW");
    wm_state_atom_ = x11::atom(d, "WM_STATE");
    net_wm_state_atom_ = x11::atom(d, "_NET_WM_STATE");
    grabs_.emplace(d);
    // A held key then repeats its press alone, without a release between, so the repeats
    // can be told from new presses.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(d, True, &detectable);
  }

  ~X11PreviewWindows() override {
    if (wake_fd_ >= 0) ::close(wake_fd_);
  }

  // Has to hold before other methods are used: without a display the constructor returns early and
  // leaves `grabs_` empty, which the hotkey methods dereference.
  bool ready() const { return connection_ && wake_fd_ >= 0; }

  WindowId create_window(base::ScreenRect rect, std::string_view title) override {
    Display* d = display();
    // X refuses a window with a zero width or height, so an empty rect becomes 1 by 1.
    base::ScreenSize size{std::max(1, rect.width()), std::max(1, rect.height())};
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // painting covers the whole window: no clearing first
    attributes.event_mask = OWN_WINDOW_EVENTS;
    Window window = XCreateWindow(d, root(), rect.left, rect.top, static_cast<unsigned>(size.width),
                                  static_cast<unsigned>(size.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixmap | CWEventMask, &attributes);
    if (!window) return 0;
    set_title(window, title);
    XClassHint class_hint{const_cast<char*>("brelvix-preview"), const_cast<char*>("Brelvix")};
    XSetClassHint(d, window, &class_hint);
    // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so an
    // int or a uint32_t here would be read wrongly.
    long pid = static_cast<long>(::getpid());
    XChangeProperty(d, window, x11::atom(d, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // No decorations: the flags say only the decorations member counts, and it is 0.
    long motif[5] = {2, 0, 0, 0, 0};
    Atom motif_atom = x11::atom(d, "_MOTIF_WM_HINTS");
    XChangeProperty(d, window, motif_atom, motif_atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;  // a preview never takes the keyboard
    XSetWMHints(d, window, &hints);
    set_size_hints(window, {rect.left, rect.top}, size);
    windows_[window] = OwnWindow{.size = size};
    return window;
  }

  // Forgets the window before destroying it, so no later Paint or MoveEnded is made for it.
  // Thumbnails placed on it stay registered until unregister_thumbnail; draw_stale_thumbnails
  // passes over them because the window lookup fails.
  void destroy_window(WindowId window) override {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    release_back(found->second);
    windows_.erase(found);
    dirty_.erase(window);
    if (moving_ == window) moving_ = None;
    XDestroyWindow(display(), window);
  }

  void show_window(WindowId window, bool shown) override {
    Display* d = display();
    if (!shown) {
      // Unlike a plain unmap, withdrawing also sends the window manager a notice, so it stops
      // managing the window.
      XWithdrawWindow(d, window, DefaultScreen(d));
      return;
    }
    // The window manager drops these states whenever a window is withdrawn.
    Atom states[] = {x11::atom(d, "_NET_WM_STATE_ABOVE"), x11::atom(d, "_NET_WM_STATE_SKIP_TASKBAR"),
                     x11::atom(d, "_NET_WM_STATE_SKIP_PAGER")};
    // Written before the map request, since the window manager reads the initial states from the
    // property when the window is mapped.
    XChangeProperty(d, window, net_wm_state_atom_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 3);
    long never = 0;  // a user time of 0 asks the window manager not to focus it on mapping
    XChangeProperty(d, window, x11::atom(d, "_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&never), 1);
    XMapRaised(d, window);
  }

  // Records the new size first, so the next paint makes a back buffer to match. The position hints
  // are renewed with the window's present corner, and the dirty mark brings a Paint event from
  // next_event.
  void resize_window(WindowId window, base::ScreenSize size) override {
    auto found = windows_.find(window);
    if (found == windows_.end() || size.width <= 0 || size.height <= 0) return;
    found->second.size = size;
    if (auto rect = window_rect(window)) set_size_hints(window, {rect->left, rect->top}, size);
    XResizeWindow(display(), window, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    dirty_.insert(window);
  }

  void move_window(WindowId window, base::ScreenPoint corner) override {
    if (auto found = windows_.find(window); found != windows_.end()) set_size_hints(window, corner, found->second.size);
    XMoveWindow(display(), window, corner.x, corner.y);
  }

  void raise_topmost(WindowId window) override { XRaiseWindow(display(), window); }

  // Several calls before the next Paint event collapse into one, because `dirty_` is a set.
  void invalidate(WindowId window) override {
    if (windows_.contains(window)) dirty_.insert(window);
  }

  // Composes the whole window off screen and copies it over in one step, so no half-drawn state is
  // seen. Thumbnails come after the picture because it would otherwise cover them.
  void paint(WindowId window, const base::ScreenPicture& picture) override {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    OwnWindow& own = found->second;
    if (!ensure_back(window, own)) return;
    painter_.draw(display(), own.back, own.back_size, picture);
    for (auto& [id, thumbnail] : thumbnails_) {
      if (thumbnail.window == window) draw_thumbnail(thumbnail, own);
    }
    XCopyArea(display(), own.back, window, DefaultGC(display(), DefaultScreen(display())), 0, 0,
              static_cast<unsigned>(own.back_size.width), static_cast<unsigned>(own.back_size.height), 0, 0);
  }

  int32_t text_width(std::string_view text, bool bold) override { return painter_.text_width(text, bold); }

  // Starts the watch that check_move carries on. Clearing `move_released_` matters: a release time
  // left from an earlier move would end this one at once.
  void begin_move(WindowId window, base::ScreenPoint pointer) override {
    Display* d = display();
    // The press gave us the pointer; the window manager needs it for its own move.
    XUngrabPointer(d, CurrentTime);
    constexpr long MOVE = 8, LEFT_BUTTON = 1, FROM_APPLICATION = 1;
    x11::send_to_window_manager(d, window, "_NET_WM_MOVERESIZE", pointer.x, pointer.y, MOVE, LEFT_BUTTON,
                                FROM_APPLICATION);
    XFlush(d);
    moving_ = window;
    move_released_.reset();
  }

  bool hold_hotkey(const Hotkey& key) override { return grabs_->grab(key); }
  void release_hotkeys() override {
    grabs_->ungrab_all();
    // The release of a key that is no longer grabbed may not reach us, and a keycode left here
    // would make translate_key take its next press for a repeat.
    pressed_keys_.clear();
  }

  std::optional<int> popup_menu(WindowId owner, base::ScreenPoint at, const std::vector<MenuItem>& items) override;

  // Returns 0 when no thumbnail was made; real ids start at 1. The caller places and shows it
  // afterwards with update_thumbnail, as it starts out invisible.
  ThumbnailId register_thumbnail(WindowId window, WindowId source) override {
    Display* d = display();
    XSelectInput(d, source, SOURCE_EVENTS);
    if (!thumbnails_supported_ || !windows_.contains(window)) return 0;
    // Automatic redirection keeps the source's contents in an off-screen pixmap while the server
    // goes on showing the window as usual. unregister_thumbnail undoes it.
    XCompositeRedirectWindow(d, source, CompositeRedirectAutomatic);
    Thumbnail thumbnail;
    thumbnail.window = window;
    thumbnail.source = source;
    // This report level sends one notice when the damage goes from empty to non-empty, then stays
    // silent until translate empties the region again.
    thumbnail.damage = XDamageCreate(d, source, XDamageReportNonEmpty);
    ThumbnailId id = next_thumbnail_++;
    name_source_pixmap(thumbnails_[id] = thumbnail);
    return id;
  }

  // Just records the change; next_event or refresh_thumbnails draws it. Only the new rectangle is
  // drawn then, so pixels at the old place, or of a thumbnail now hidden, stay until the window is
  // painted again.
  void update_thumbnail(ThumbnailId id, base::ScreenRect rect, bool visible) override {
    auto found = thumbnails_.find(id);
    if (found == thumbnails_.end()) return;
    found->second.rect = rect;
    found->second.visible = visible;
    found->second.stale = true;
  }

  void unregister_thumbnail(ThumbnailId id) override {
    auto found = thumbnails_.find(id);
    if (found == thumbnails_.end()) return;
    Display* d = display();
    release_source_pixmap(found->second);
    if (found->second.damage) XDamageDestroy(d, found->second.damage);
    XCompositeUnredirectWindow(d, found->second.source, CompositeRedirectAutomatic);
    thumbnails_.erase(found);
  }

  // Draws at once instead of waiting for the next turn of next_event.
  void refresh_thumbnails() override {
    for (auto& [id, thumbnail] : thumbnails_) thumbnail.stale = true;
    draw_stale_thumbnails();
  }

  WindowId foreground_window() override { return x11::active_window(display()); }
  bool belongs_to_this_process(WindowId window) override {
    return x11::window_process_id(display(), window) == static_cast<uint32_t>(::getpid());
  }
  std::optional<base::ScreenSize> client_size(WindowId window) override {
    Window root_out = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display(), window, &root_out, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    return base::ScreenSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  }

  PreviewEvent next_event(std::chrono::milliseconds wait) override;

  // The returned function holds the descriptor number and not the object, and touches no Xlib
  // state, so another thread can call it to end the wait in next_event. The destructor closes the
  // descriptor, so it must not be called after that.
  std::function<void()> waker() override {
    int fd = wake_fd_;
    return [fd] {
      // An eventfd takes writes of eight bytes, which are added to its counter.
      uint64_t one = 1;
      [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
    };
  }

 protected:
  Display* display() const override { return connection_.get(); }

 private:
  Window root() const { return DefaultRootWindow(connection_.get()); }

  void set_title(Window window, std::string_view title) {
    Display* d = display();
    // A string_view need not end in a null character, which XStoreName relies on.
    std::string text(title);
    XChangeProperty(d, window, x11::atom(d, "_NET_WM_NAME"), x11::atom(d, "UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XStoreName(d, window, text.c_str());
  }

  // The window manager keeps the window where we put it.
  void set_size_hints(Window window, base::ScreenPoint corner, base::ScreenSize size) {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
    hints.x = corner.x;
    hints.y = corner.y;
    hints.width = size.width;
    hints.height = size.height;
    hints.win_gravity = NorthWestGravity;
    XSetWMNormalHints(display(), window, &hints);
  }

  // Makes sure the back buffer exists in the window's current size. A false result leaves nothing
  // to draw on, and paint gives up.
  bool ensure_back(Window window, OwnWindow& own) {
    if (own.back && own.back_size == own.size) return true;
    release_back(own);
    Display* d = display();
    // XCopyArea needs equal depths on both sides. The windows take their depth from the root,
    // which has the screen's default depth.
    own.back = XCreatePixmap(d, window, static_cast<unsigned>(own.size.width), static_cast<unsigned>(own.size.height),
                             static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
    if (!own.back) return false;
    own.back_size = own.size;
    if (window_format_) own.back_picture = XRenderCreatePicture(d, own.back, window_format_, 0, nullptr);
    return true;
  }

  void release_back(OwnWindow& own) {
    if (own.back_picture) XRenderFreePicture(display(), own.back_picture);
    if (own.back) XFreePixmap(display(), own.back);
    // Clearing the ids lets ensure_back and draw_stale_thumbnails see that there is no buffer, and
    // keeps a second call from freeing twice.
    own.back_picture = None;
    own.back = None;
  }

  // The client's current picture; a window that is not shown has none until it is mapped.
  void name_source_pixmap(Thumbnail& thumbnail) {
    // A named pixmap belongs to one allocation of the window's contents. The server makes a new
    // one when the window is mapped or resized, so the old name would go on showing an outdated
    // picture.
    release_source_pixmap(thumbnail);
    Display* d = display();
    XWindowAttributes attributes{};
    // Naming the pixmap of a window that is not viewable is an X error, so the thumbnail stays
    // without a picture until MapNotify brings us here again.
    if (!XGetWindowAttributes(d, thumbnail.source, &attributes) || attributes.map_state != IsViewable) return;
    XRenderPictFormat* format = XRenderFindVisualFormat(d, attributes.visual);
    if (!format) return;
    thumbnail.pixmap = XCompositeNameWindowPixmap(d, thumbnail.source);
    XRenderPictureAttributes picture_attributes{};
    picture_attributes.subwindow_mode = IncludeInferiors;
    thumbnail.picture = XRenderCreatePicture(d, thumbnail.pixmap, format, CPSubwindowMode, &picture_attributes);
    XRenderSetPictureFilter(d, thumbnail.picture, FilterBilinear, nullptr, 0);
    thumbnail.source_size = {attributes.width, attributes.height};
    thumbnail.stale = true;
  }

  void release_source_pixmap(Thumbnail& thumbnail) {
    if (thumbnail.picture) XRenderFreePicture(display(), thumbnail.picture);
    if (thumbnail.pixmap) XFreePixmap(display(), thumbnail.pixmap);
    thumbnail.picture = None;
    thumbnail.pixmap = None;
  }

  // Scales the client's picture into the thumbnail's place in the window's back buffer.
  bool draw_thumbnail(Thumbnail& thumbnail, OwnWindow& own) {
    // Cleared even when nothing can be drawn, so the event loop does not try again on each turn.
    // New damage, a new pixmap or an update sets it again.
    thumbnail.stale = false;
    const base::ScreenRect& rect = thumbnail.rect;
    if (!thumbnail.visible || !thumbnail.picture || !own.back_picture || rect.width() <= 0 || rect.height() <= 0 ||
        thumbnail.source_size.width <= 0 || thumbnail.source_size.height <= 0) {
      return false;
    }
    // Render transforms map destination pixels back to source pixels, so the factor is source over
    // destination: a 1920 by 1080 source in a 480 by 270 rect gives 4.0 both ways, and a value
    // above 1 shrinks.
    double sx = static_cast<double>(thumbnail.source_size.width) / rect.width();
    double sy = static_cast<double>(thumbnail.source_size.height) / rect.height();
    XTransform transform = {{{XDoubleToFixed(sx), 0, 0}, {0, XDoubleToFixed(sy), 0}, {0, 0, XDoubleToFixed(1)}}};
    XRenderSetPictureTransform(display(), thumbnail.picture, &transform);
    XRenderComposite(display(), PictOpSrc, thumbnail.picture, None, own.back_picture, 0, 0, 0, 0, rect.left, rect.top,
                     static_cast<unsigned>(rect.width()), static_cast<unsigned>(rect.height()));
    return true;
  }

  // Redraws the out-of-date thumbnails and copies just their rectangles to the screen, leaving the
  // rest of each window alone.
  void draw_stale_thumbnails() {
    Display* d = display();
    for (auto& [id, thumbnail] : thumbnails_) {
      if (!thumbnail.stale) continue;
      auto own = windows_.find(thumbnail.window);
      // Without a back buffer the window has yet to be painted, and paint draws all its thumbnails
      // anyway, so the mark can go.
      if (own == windows_.end() || !own->second.back) {
        thumbnail.stale = false;
        continue;
      }
      if (!draw_thumbnail(thumbnail, own->second)) continue;
      const base::ScreenRect& r = thumbnail.rect;
      XCopyArea(d, own->second.back, thumbnail.window, DefaultGC(d, DefaultScreen(d)), r.left, r.top,
                static_cast<unsigned>(r.width()), static_cast<unsigned>(r.height()), r.left, r.top);
    }
  }

  Thumbnail* thumbnail_of_source(Window source) {
    for (auto& [id, thumbnail] : thumbnails_) {
      if (thumbnail.source == source) return &thumbnail;
    }
    return nullptr;
  }

  void queue(PreviewEvent::Kind kind, Window window, int x = 0, int y = 0, int wheel = 0) {
    events_.push_back(PreviewEvent{kind, window, {x, y}, wheel});
  }

  void translate(XEvent& event);
  void translate_key(const XEvent& event);
  void translate_source_event(XEvent& event, Thumbnail& thumbnail);
  void check_move();

  // Declared first and so destroyed last: members below that use the display are gone before the
  // connection is.
  x11::Connection connection_;
  x11::Painter painter_;
  int wake_fd_ = -1;
  bool thumbnails_supported_ = false;
  int damage_event_base_ = 0;
  XRenderPictFormat* window_format_ = nullptr;
  Atom active_atom_ = None, wm_state_atom_ = None, net_wm_state_atom_ = None;
  std::map<Window, OwnWindow> windows_;
  std::map<ThumbnailId, Thumbnail> thumbnails_;
  ThumbnailId next_thumbnail_ = 1;
  std::deque<PreviewEvent> events_;
  // X events popup_menu read for other windows, in order of arrival; next_event takes them before
  // newer ones.
  std::deque<XEvent> deferred_;
  std::set<Window> dirty_;
  // The window being moved by the window manager, or None. `move_released_` has meaning only along
  // with it: empty while the button is down, then the time the release was noticed.
  Window moving_ = None;
  std::optional<Clock::time_point> move_released_;
  std::optional<x11::HotkeyGrabs> grabs_;
  std::set<unsigned> pressed_keys_;  // grabbed keys down now
};

void X11PreviewWindows::translate_source_event(XEvent& event, Thumbnail& thumbnail) {
  switch (event.type) {
    case MapNotify:
      name_source_pixmap(thumbnail);
      break;
    case ConfigureNotify:
      // A source that just moves keeps its pixmap, so only a change of size needs a new one.
      if (event.xconfigure.width != thumbnail.source_size.width ||
          event.xconfigure.height != thumbnail.source_size.height) {
        name_source_pixmap(thumbnail);
      }
      break;
    case UnmapNotify:
    case DestroyNotify:
      release_source_pixmap(thumbnail);
      break;
    case PropertyNotify:
      // Either property can change for reasons other than minimising, so the event says that the
      // state may have changed, not what it is now.
      if (event.xproperty.atom == wm_state_atom_ || event.xproperty.atom == net_wm_state_atom_) {
        queue(PreviewEvent::Kind::MinimiseChanged, thumbnail.source);
      }
      break;
    default:
      break;
  }
}

// A hotkey fires once per press: the repeats of a held key are passed over.
void X11PreviewWindows::translate_key(const XEvent& event) {
  if (event.type == KeyRelease) {
    pressed_keys_.erase(event.xkey.keycode);
    return;
  }
  std::optional<int32_t> id = grabs_->hotkey_of(event);
  // The insert fails when the keycode is already held, which marks this press as a repeat.
  if (!id || !pressed_keys_.insert(event.xkey.keycode).second) return;
  events_.push_back(PreviewEvent{.kind = PreviewEvent::Kind::Hotkey, .hotkey = *id});
}

// Sorts one X event by its target. Damage and key events are taken first, as they are not matched
// against our windows; then come root properties, then the sources of thumbnails, and last our own
// windows. Pointer positions are queued in root coordinates, which stay meaningful while a window
// moves.
void X11PreviewWindows::translate(XEvent& event) {
  if (thumbnails_supported_ && event.type == damage_event_base_ + XDamageNotify) {
    auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
    // Empties the damage region; otherwise no further notice would come for this source.
    XDamageSubtract(display(), damage->damage, None, None);
    for (auto& [id, thumbnail] : thumbnails_) {
      if (thumbnail.damage == damage->damage) thumbnail.stale = true;
    }
    return;
  }
  if (event.type == KeyPress || event.type == KeyRelease) {
    translate_key(event);
    return;
  }
  Window window = event.xany.window;
  if (event.type == PropertyNotify && window == root()) {
    if (event.xproperty.atom == active_atom_) queue(PreviewEvent::Kind::ForegroundChanged, foreground_window());
    return;
  }
  if (!windows_.contains(window)) {
    if (Thumbnail* thumbnail = thumbnail_of_source(window)) translate_source_event(event, *thumbnail);
    return;
  }
  switch (event.type) {
    case Expose:
      // `count` is the number of Expose events still to follow for this window, so a batch marks
      // it once, at its end.
      if (event.xexpose.count == 0) dirty_.insert(window);
      break;
    case ButtonPress:
      if (event.xbutton.button == Button1) {
        queue(PreviewEvent::Kind::Press, window, event.xbutton.x_root, event.xbutton.y_root);
      } else if (event.xbutton.button == Button4 || event.xbutton.button == Button5) {
        queue(PreviewEvent::Kind::Wheel, window, event.xbutton.x_root, event.xbutton.y_root,
              event.xbutton.button == Button4 ? 1 : -1);
      }
      break;
    case ButtonRelease:
      if (event.xbutton.button == Button1) {
        queue(PreviewEvent::Kind::Release, window, event.xbutton.x_root, event.xbutton.y_root);
      } else if (event.xbutton.button == Button3) {
        queue(PreviewEvent::Kind::RightClick, window, event.xbutton.x_root, event.xbutton.y_root);
      }
      break;
    case MotionNotify:
      if (event.xmotion.state & Button1Mask) {
        queue(PreviewEvent::Kind::Motion, window, event.xmotion.x_root, event.xmotion.y_root);
      }
      break;
    case ConfigureNotify:
      // Configure notices also arrive during the move, so they end it only once the release has
      // been seen. Clearing `moving_` keeps check_move from reporting the end again.
      if (window == moving_ && move_released_) {
        queue(PreviewEvent::Kind::MoveEnded, moving_);
        moving_ = None;
      }
      break;
    default:
      break;
  }
}

// The move is over at the first configure notice after the button was let go, or shortly
// after the release when none comes.
void X11PreviewWindows::check_move() {
  if (!moving_) return;
  if (move_released_) {
    if (Clock::now() - *move_released_ >= MOVE_SETTLE) {
      queue(PreviewEvent::Kind::MoveEnded, moving_);
      moving_ = None;
    }
    return;
  }
  Window root_out = None, child = None;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  // The window manager holds the pointer during its move, so the release is found by asking for
  // the button state. A failed query, as when the pointer is on another screen, counts as a
  // release too.
  if (!XQueryPointer(display(), root(), &root_out, &child, &rx, &ry, &wx, &wy, &mask) || !(mask & Button1Mask)) {
    move_released_ = Clock::now();
  }
}

// Hands out one event per call: queued events first, then a Paint for a dirty window, and
// otherwise it sleeps until X traffic, a wake or the deadline. A default PreviewEvent means the
// time ran out.
PreviewEvent X11PreviewWindows::next_event(std::chrono::milliseconds wait) {
  Display* d = display();
  auto deadline = Clock::now() + wait;
  for (;;) {
    if (!events_.empty()) {
      PreviewEvent event = events_.front();
      events_.pop_front();
      return event;
    }
    // Takes in all waiting events before any painting, so a burst of exposures or damage notices
    // leads to one redraw.
    while (!deferred_.empty() || XPending(d)) {
      XEvent event;
      if (!deferred_.empty()) {
        event = deferred_.front();
        deferred_.pop_front();
      } else {
        XNextEvent(d, &event);
      }
      translate(event);
    }
    draw_stale_thumbnails();
    check_move();
    if (!events_.empty()) continue;
    if (!dirty_.empty()) {
      Window window = *dirty_.begin();
      // Unmarked before the caller paints, so an invalidate made during that painting still brings
      // another Paint.
      dirty_.erase(dirty_.begin());
      return PreviewEvent{.kind = PreviewEvent::Kind::Paint, .window = window};
    }
    // poll does not send Xlib's buffered requests, so drawing done just above would otherwise stay
    // unsent during the sleep.
    XFlush(d);
    auto now = Clock::now();
    if (now >= deadline) return PreviewEvent{};
    // The cast rounds down, so the extra millisecond keeps a rest of 0.4 ms from becoming a wait
    // of 0, which would spin until the deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
    // No event tells of the button release during a move, so the sleep is cut to 20 ms to let
    // check_move look again.
    if (moving_) left = std::min<std::chrono::milliseconds>(left, MOVE_POLL);
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    ::poll(fds, 2, static_cast<int>(left.count()));
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      // Reading resets the counter to zero, so several wakes before this point give a single Wake
      // event.
      [[maybe_unused]] auto read = ::read(wake_fd_, &count, sizeof count);
      return PreviewEvent{.kind = PreviewEvent::Kind::Wake};
    }
  }
}

// Shows the menu and blocks until it closes, returning the chosen item's id, or nothing when it is
// dismissed. An id of 0 marks a separator, which cannot be chosen.
std::optional<int> X11PreviewWindows::popup_menu(WindowId, base::ScreenPoint at, const std::vector<MenuItem>& items) {
  Display* d = display();
  if (items.empty()) return std::nullopt;
  int width = 160;
  std::vector<base::ScreenRect> rows;
  int y = 4;
  for (const MenuItem& item : items) {
    int height = item.id == 0 ? MENU_SEPARATOR : MENU_ROW;
    rows.push_back({0, y, 0, y + height});
    y += height;
    if (item.id != 0) width = std::max(width, painter_.text_width(item.text, false) + 2 * MENU_PAD);
  }
  // With 4 pixels above and below, an item, a separator and an item take 4 to 26, 26 to 33 and 33
  // to 55, for a height of 59.
  int height = y + 4;
  for (auto& row : rows) row.right = width;
  Screen* screen = DefaultScreenOfDisplay(d);
  // Keeps the menu on the screen: at x 1900 on a screen 1920 wide, a menu of width 160 opens at
  // 1760. The inner max keeps the upper bound from falling below 0 for a menu larger than the
  // screen.
  int x = std::clamp(at.x, 0, std::max(0, WidthOfScreen(screen) - width));
  int top = std::clamp(at.y, 0, std::max(0, HeightOfScreen(screen) - height));

  XSetWindowAttributes attributes{};
  // The window manager leaves such a window alone: no frame, no placement, no focus. The menu
  // therefore has to grab the pointer and keyboard itself.
  attributes.override_redirect = True;
  attributes.save_under = True;
  attributes.background_pixmap = None;
  attributes.event_mask = MENU_EVENTS;
  Window menu = XCreateWindow(d, root(), x, top, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                              CopyFromParent, InputOutput, CopyFromParent,
                              CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
  if (!menu) return std::nullopt;
  XMapRaised(d, menu);
  // With owner_events False, pointer events are reported relative to the menu even when they
  // happen elsewhere, so a click outside shows up as coordinates beyond its edges.
  XGrabPointer(d, menu, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
               None, None, CurrentTime);
  XGrabKeyboard(d, menu, False, GrabModeAsync, GrabModeAsync, CurrentTime);

  int hover = -1;
  auto draw = [&] {
    base::ScreenPicture picture;
    // The full rectangle in the line colour, covered by one a pixel smaller on each side, leaves a
    // one-pixel border.
    picture.fills.push_back({{0, 0, width, height}, MENU_LINE});
    picture.fills.push_back({{1, 1, width - 1, height - 1}, MENU_BACKGROUND});
    for (size_t i = 0; i < items.size(); ++i) {
      const base::ScreenRect& row = rows[i];
      if (items[i].id == 0) {
        picture.fills.push_back({{MENU_PAD / 2, row.top + 3, width - MENU_PAD / 2, row.top + 4}, MENU_LINE});
        continue;
      }
      if (static_cast<int>(i) == hover) picture.fills.push_back({{2, row.top, width - 2, row.bottom}, MENU_HOVER});
      picture.texts.push_back({{MENU_PAD, row.top, width - MENU_PAD, row.bottom}, items[i].text, false, MENU_TEXT, false});
    }
    painter_.draw(d, menu, {width, height}, picture);
  };
  // Gives the index of the item under a point in the menu, or -1 for separators, the margins and
  // anything outside. So `hover` never rests on a separator.
  auto row_at = [&](int px, int py) {
    if (px < 0 || px >= width) return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (items[i].id != 0 && rows[i].top <= py && py < rows[i].bottom) return static_cast<int>(i);
    }
    return -1;
  };

  std::optional<int> chosen;
  for (bool open = true; open;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.xany.window != menu) {
      // Everything else waits for the menu to close.
      deferred_.push_back(event);
      continue;
    }
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) draw();
        break;
      case MotionNotify:
        if (int row = row_at(event.xmotion.x, event.xmotion.y); row != hover) {
          hover = row;
          draw();
        }
        break;
      case ButtonPress:
        // A press outside dismisses the menu; a press inside does nothing yet, since the release
        // makes the choice.
        if (event.xbutton.x < 0 || event.xbutton.y < 0 || event.xbutton.x >= width || event.xbutton.y >= height)
          open = false;
        break;
      case ButtonRelease:
        // A release that is not on an item leaves the menu open.
        if (int row = row_at(event.xbutton.x, event.xbutton.y); row >= 0) {
          chosen = items[static_cast<size_t>(row)].id;
          open = false;
        }
        break;
      case KeyPress: {
        KeySym key = XLookupKeysym(&event.xkey, 0);
        if (key == XK_Escape) open = false;
        // Enter picks the row under the pointer and does nothing while there is none.
        if ((key == XK_Return || key == XK_KP_Enter) && hover >= 0) {
          chosen = items[static_cast<size_t>(hover)].id;
          open = false;
        }
        break;
      }
      default:
        break;
    }
  }
  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  XDestroyWindow(d, menu);
  // Sends the ungrabs and the destroy now, so the menu does not linger while the caller acts on
  // the choice.
  XFlush(d);
  return chosen;
}

}  // namespace

std::unique_ptr<PreviewWindowSystem> open_preview_window_system() {
  auto system = std::make_unique<X11PreviewWindows>();
  // Null tells the caller that there is no display connection or no eventfd to wake the loop with.
  if (!system->ready()) return nullptr;
  return system;
}

}  // namespace brelvix::platform
