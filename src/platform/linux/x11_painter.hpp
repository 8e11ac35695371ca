// Drawing a picture of fills and one-line texts into an X drawable with cairo, in a sans
// font from fontconfig: bold 13 px for names, regular 12 px for the rest.
#pragma once

#include <cstdint>
#include <string_view>

#include <X11/Xlib.h>
#include <cairo.h>

#include "base/screen_picture.hpp"

namespace brelvix::platform::x11 {

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  int32_t text_width(std::string_view text, bool bold);
  void draw(Display* display, Drawable target, base::ScreenSize size, const base::ScreenPicture& picture);

 private:
  cairo_surface_t* measure_surface_;
  cairo_t* measure_;
};

}  // namespace brelvix::platform::x11
