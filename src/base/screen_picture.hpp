// A picture of a small window as filled rectangles and one-line texts, in drawing order: the
// rules decide what to draw, the platform draws it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/screen_geometry.hpp"

namespace brelvix::base {

// 0xRRGGBB.
using Rgb = uint32_t;

struct PictureFill {
  ScreenRect rect;
  Rgb colour = 0;
};

// One line in `box`, vertically centred (and horizontally when `centred`), cut with an
// ellipsis when it does not fit.
struct PictureText {
  ScreenRect box;
  std::string text;
  bool bold = false;
  Rgb colour = 0;
  bool centred = false;
};

struct ScreenPicture {
  std::vector<PictureFill> fills;
  std::vector<PictureText> texts;
};

}  // namespace brelvix::base
