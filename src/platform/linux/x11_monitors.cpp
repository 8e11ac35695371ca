/*
 * Lists the monitors from RandR, or the whole screen as a single monitor when RandR gives none, so
 * the result is never empty. Each monitor starts with its full area as its work area, which is
 * then narrowed to its share of the desktop-wide one if the window manager publishes that.
 */
#include <algorithm>

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include "platform/linux/x11_desktop.hpp"

namespace brelvix::platform::x11 {
namespace {

base::ScreenRect clipped(base::ScreenRect rect, base::ScreenRect to) {
  base::ScreenRect clip{std::max(rect.left, to.left), std::max(rect.top, to.top), std::min(rect.right, to.right),
                        std::min(rect.bottom, to.bottom)};
  // Without an overlap the whole of `to` is returned. A work area ending at x 1920 and a monitor
  // starting there give left and right both 1920, so that monitor keeps its full area.
  return clip.left < clip.right && clip.top < clip.bottom ? clip : to;
}

// The work area of the current desktop; none when the window manager doesn't publish one.
std::optional<base::ScreenRect> desktop_work_area(Display* display) {
  Window root = DefaultRootWindow(display);
  auto areas = read_longs(display, root, "_NET_WORKAREA", XA_CARDINAL);
  auto current = read_longs(display, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL);
  size_t desktop = current.empty() ? 0 : static_cast<size_t>(current.front());
  // Each desktop has four values, so index 2 needs at least 12. When the list is shorter, the
  // first desktop's values are used.
  if (areas.size() < 4 * (desktop + 1)) desktop = 0;
  if (areas.size() < 4) return std::nullopt;
  const long* a = areas.data() + 4 * desktop;
  // The property holds x, y, width and height, while the rectangle holds edges: 0, 27, 1920, 1053
  // becomes 0, 27, 1920, 1080.
  return base::ScreenRect{static_cast<int32_t>(a[0]), static_cast<int32_t>(a[1]), static_cast<int32_t>(a[0] + a[2]),
                          static_cast<int32_t>(a[1] + a[3])};
}

}  // namespace

std::vector<base::DisplayMonitor> list_monitors(Display* display) {
  std::vector<base::DisplayMonitor> monitors;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // XRRGetMonitors needs RandR 1.5, so an older server goes to the single-screen fallback.
  bool randr_monitors = XRRQueryExtension(display, &event_base, &error_base) &&
                        XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
  if (randr_monitors) {
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; found && i < count; ++i) {
      const XRRMonitorInfo& m = found[i];
      base::ScreenRect area{m.x, m.y, m.x + m.width, m.y + m.height};
      // The name's atom serves as the id. A monitor without one takes its position plus one, so
      // the first gets 1 rather than 0.
      monitors.push_back({0, static_cast<uint64_t>(m.name ? m.name : static_cast<Atom>(i + 1)), area, area,
                          m.primary != 0});
    }
    if (found) XRRFreeMonitors(found);
  }
  if (monitors.empty()) {
    Screen* screen = DefaultScreenOfDisplay(display);
    base::ScreenRect area{0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
    monitors.push_back({0, 1, area, area, true});
  }
  if (auto work = desktop_work_area(display)) {
    for (auto& monitor : monitors) monitor.work_area = clipped(*work, monitor.area);
  }
  return monitors;
}

}  // namespace brelvix::platform::x11
