// Points, sizes and rectangles in screen pixels, shared by the platform's window and monitor
// facilities and the rules that place windows. A rectangle's right and bottom lie outside it,
// as the window systems give them.
#pragma once

#include <cstdint>

namespace brelvix::base {

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool contains(ScreenPoint p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// One monitor of the desktop: the handle the window system gave it, its full rectangle and
// the part of it that bars and panels leave free. `number` counts from 1 in the previews'
// order (left edge, then top edge) once they are numbered.
struct DisplayMonitor {
  uint64_t number = 0;
  uint64_t monitor = 0;
  ScreenRect area;
  ScreenRect work_area;
  bool primary = false;
  friend bool operator==(const DisplayMonitor&, const DisplayMonitor&) = default;
};

}  // namespace brelvix::base
