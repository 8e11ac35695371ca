/*
 * Grabs keys on an X11 connection and turns their presses into hotkey ids. register_keys drops the
 * earlier grabs and returns the ids it obtained, and wait_for_press blocks until one of those keys
 * is pressed. stop writes to an eventfd that the wait polls beside the connection, and the wait
 * then gives none, as it does when polling fails or the connection breaks.
 */
#include "platform/global_hotkeys.hpp"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/linux/x11_display.hpp"
#include "platform/linux/x11_hotkeys.hpp"

namespace brelvix::platform {
namespace {

class X11GlobalHotkeys final : public GlobalHotkeys {
 public:
  // Takes over wake_fd, which the destructor closes.
  X11GlobalHotkeys(std::unique_ptr<x11::Connection> connection, int wake_fd)
      : connection_(std::move(connection)), grabs_(connection_->get()), wake_fd_(wake_fd) {}
  ~X11GlobalHotkeys() override { ::close(wake_fd_); }

  std::vector<int32_t> register_keys(std::span<const Hotkey> keys) override {
    grabs_.ungrab_all();
    std::vector<int32_t> held;
    for (const Hotkey& key : keys) {
      if (grabs_.grab(key)) held.push_back(key.id);
    }
    return held;
  }

  std::optional<int32_t> wait_for_press() override {
    Display* display = connection_->get();
    for (;;) {
      // Xlib may already have read events off the socket, where poll would not see them, so its
      // queue is emptied first.
      while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (auto id = grabs_.hotkey_of(event)) return id;
      }
      pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      // The eventfd isn't read, so it stays set: after a stop, later waits also end here once no
      // queued press is left.
      if (fds[1].revents & POLLIN) return std::nullopt;
      if (fds[0].revents & (POLLHUP | POLLERR)) return std::nullopt;
    }
  }

  void stop() override {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_fd_, &one, sizeof one);
  }

 private:
  // Declared first: the grabs use it, and it outlives them.
  std::unique_ptr<x11::Connection> connection_;
  x11::HotkeyGrabs grabs_;
  int wake_fd_;
};

}  // namespace

std::unique_ptr<GlobalHotkeys> GlobalHotkeys::open() {
  auto connection = std::make_unique<x11::Connection>();
  if (!*connection) return nullptr;
  int wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd < 0) return nullptr;
  return std::make_unique<X11GlobalHotkeys>(std::move(connection), wake_fd);
}

}  // namespace brelvix::platform
