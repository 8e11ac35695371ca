// What a preview's label bar shows and in which colours: the cell's fill and frame, the
// pilot's name, system (in its security colour), ship and notice flowing left to right, and
// the note over a minimised client's thumbnail.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/screen_picture.hpp"

namespace brelvix::domain {

// What the label bar shows after the name, as the labels thread publishes it.
struct PreviewLabel {
  std::optional<double> security;
  std::string place;
  std::string ship;
  std::string notice;
};

// Equal texts and security; a security that is not a number never equals another.
bool same_preview_label(const PreviewLabel& a, const PreviewLabel& b);

inline constexpr base::Rgb PREVIEW_BACKGROUND = 0x0a1018;

// The colour of the system text: by the security rounded to one decimal, #dbe5ee without one.
base::Rgb preview_security_colour(std::optional<double> security);

// "#rrggbb" as a colour; a pair that does not read gives 0 for that channel.
base::Rgb rgb_from_hex(std::string_view hex);

struct PreviewCellLook {
  base::ScreenRect cell;
  bool active = false;
  base::Rgb active_colour = 0;
  std::string display_name;
  PreviewLabel label;
  bool minimised = false;
};

// The full width of a text in the bold or the regular font.
using TextMeasure = std::function<int32_t(std::string_view text, bool bold)>;

// Adds the cell's fills and texts to the picture.
void paint_preview_cell(base::ScreenPicture& picture, const PreviewCellLook& look, const TextMeasure& measure);

}  // namespace brelvix::domain
