// A stand-in for a game client in the display tests: one window of the given title and
// colour that takes commands, one a line, on its standard input:
//   title <text> | minimise | restore | withdraw | resize <w> <h> | animate <frames a second> | quit
// It prints "ready <window id>" once its window is mapped. Copied as exefile.exe (or run as
// the Wine loader with that name as its first argument) it passes for the game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace {

// State shared by the event loop and the command reader. run_command sets frames_per_second, while
// width and height follow the size the X server reports, so draw fills the real window even when a
// resize was refused or changed.
struct Client {
  Display* display = nullptr;
  Window window = 0;
  GC gc{};
  unsigned long colour = 0;
  unsigned long stripe = 0;
  int width = 0;
  int height = 0;
  int frames_per_second = 0;
  int frame = 0;
};

// XParseColor fills in the red, green and blue parts alone; XAllocColor then finds the pixel value
// that drawing calls take.
unsigned long pixel_of(Display* display, const char* hex) {
  XColor colour{};
  XParseColor(display, DefaultColormap(display, DefaultScreen(display)), hex, &colour);
  XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &colour);
  return colour.pixel;
}

// The title goes into both the UTF-8 _NET_WM_NAME and the older WM_NAME, so a reader of either
// property sees the change.
void set_title(Client& c, const std::string& title) {
  XChangeProperty(c.display, c.window, XInternAtom(c.display, "_NET_WM_NAME", False),
                  XInternAtom(c.display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XStoreName(c.display, c.window, title.c_str());
}

// The whole window in its colour; while animating, a stripe of another colour moves over it.
void draw(Client& c) {
  XSetForeground(c.display, c.gc, c.colour);
  XFillRectangle(c.display, c.window, c.gc, 0, 0, static_cast<unsigned>(c.width), static_cast<unsigned>(c.height));
  if (c.frames_per_second > 0) {
    XSetForeground(c.display, c.gc, c.stripe);
    // The stripe moves 16 px a frame and wraps at the window's width: at 640 px, frame 39 puts it
    // at 624 and frame 40 back at 0. The 1 keeps a zero width from dividing by zero.
    int x = (c.frame * 16) % (c.width > 0 ? c.width : 1);
    XFillRectangle(c.display, c.window, c.gc, x, 0, 32, static_cast<unsigned>(c.height));
  }
  // main goes on to sleep in poll, which doesn't send Xlib's buffered requests, so a frame would
  // stay unseen without this.
  XFlush(c.display);
}

// Takes one line without its newline and returns false just for quit, which ends the program. An
// unknown command is ignored.
bool run_command(Client& c, const std::string& line) {
  if (line.rfind("title ", 0) == 0) {
    set_title(c, line.substr(6));
  } else if (line == "minimise") {
    XIconifyWindow(c.display, c.window, DefaultScreen(c.display));
  } else if (line == "restore") {
    XMapRaised(c.display, c.window);
  } else if (line == "withdraw") {
    XWithdrawWindow(c.display, c.window, DefaultScreen(c.display));
  } else if (line.rfind("resize ", 0) == 0) {
    int w = 0, h = 0;
    // The new size isn't stored here: the ConfigureNotify that follows brings it to main. Without
    // two numbers nothing happens.
    if (std::sscanf(line.c_str() + 7, "%d %d", &w, &h) == 2) XResizeWindow(c.display, c.window, w, h);
  } else if (line.rfind("animate ", 0) == 0) {
    // "animate 0" stops the stripe, as does text that isn't a number, for which atoi gives 0.
    c.frames_per_second = std::atoi(line.c_str() + 8);
  } else if (line == "quit") {
    return false;
  }
  XFlush(c.display);
  return true;
}

// The monotonic clock keeps the deadlines in main steady when the wall clock is set.
long long now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

int main(int argc, char** argv) {
  std::string title = "EVE", colour = "#ff0000";
  int width = 640, height = 360;
  // Options come in pairs, so a last option without a value is dropped and an unknown pair is
  // skipped.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--title") title = argv[i + 1];
    if (option == "--colour") colour = argv[i + 1];
    if (option == "--size") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
  }
  Client c;
  c.display = XOpenDisplay(nullptr);
  if (!c.display) {
    std::fprintf(stderr, "preview_fixture_client: can't open the display\n");
    return 1;
  }
  c.width = width;
  c.height = height;
  c.colour = pixel_of(c.display, colour.c_str());
  c.stripe = pixel_of(c.display, "#ffffff");
  c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), 0, 0, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, 0, c.colour);
  c.gc = XCreateGC(c.display, c.window, 0, nullptr);
  set_title(c, title);
  // Xlib reads format 32 properties as an array of long, even where long has 64 bits, so the pid
  // must be widened before its address is passed.
  long pid = static_cast<long>(getpid());
  XChangeProperty(c.display, c.window, XInternAtom(c.display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
  // Events are chosen before the window is mapped; otherwise the first MapNotify, which triggers
  // the ready line, could be missed.
  XSelectInput(c.display, c.window, ExposureMask | StructureNotifyMask);
  XMapWindow(c.display, c.window);
  XFlush(c.display);

  bool announced = false;
  std::string pending;
  long long next_frame = now_ms();
  long long next_map_request = now_ms() + 1000;
  for (;;) {
    // The queue must be emptied before poll: Xlib may already have read events off the socket, and
    // poll would not wake for those.
    while (XPending(c.display)) {
      XEvent event;
      XNextEvent(c.display, &event);
      // A restore maps the window again, so the flag keeps the ready line to the first time.
      if (event.type == MapNotify && !announced) {
        std::printf("ready %lu\n", c.window);
        // Output to a pipe is held in a buffer, and the parent would wait for the line without
        // this flush.
        std::fflush(stdout);
        announced = true;
      }
      if (event.type == ConfigureNotify) {
        c.width = event.xconfigure.width;
        c.height = event.xconfigure.height;
      }
      // count is how many Expose events of the same series still follow, so one repaint at 0
      // serves them all.
      if (event.type == Expose && event.xexpose.count == 0) draw(c);
    }
    int timeout = -1;
    // A window manager still starting can drop the first map request: ask again each second.
    if (!announced) {
      long long now = now_ms();
      if (now >= next_map_request) {
        XMapWindow(c.display, c.window);
        XFlush(c.display);
        next_map_request = now + 1000;
      }
      timeout = static_cast<int>(next_map_request - now);
    }
    if (c.frames_per_second > 0) {
      long long left = next_frame - now_ms();
      if (left <= 0) {
        ++c.frame;
        draw(c);
        // Counted from the last deadline and not from now, so a late wake-up doesn't slow the
        // pace: at 30 frames a second each step is 33 ms.
        next_frame += 1000 / c.frames_per_second;
        left = 0;
      }
      // The nearer deadline wins: with 700 ms to the next map request and 33 ms to the next frame,
      // poll waits 33. A negative timeout means there is no map request to wait for.
      timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
    }
    pollfd fds[2] = {{ConnectionNumber(c.display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    poll(fds, 2, timeout);
    // A closed pipe can show as POLLHUP alone. Reading then gives 0 and ends the loop, so the
    // client doesn't outlive the other end of its input.
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got <= 0) break;
      pending.append(buffer, static_cast<size_t>(got));
      // One read can hold several commands or part of one. After "minimise\nres" the first runs
      // and "res" stays in pending until the rest arrives.
      for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!run_command(c, line)) {
          XCloseDisplay(c.display);
          return 0;
        }
      }
    }
  }
  XCloseDisplay(c.display);
  return 0;
}
