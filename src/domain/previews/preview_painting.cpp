/*
 * Turns the look of one preview cell into fills and texts appended to a picture, leaving what the
 * picture already holds. paint_preview_cell lays down the background, then walks the texts from
 * bar_texts from left to right, using the caller's measure to find where each next one starts. The
 * colour helpers serve the same cell: the system text takes its colour from the security, and hex
 * texts are turned into colour numbers.
 */
#include "domain/previews/preview_painting.hpp"

#include <vector>

#include "domain/previews/preview_layout.hpp"
#include "domain/system_security.hpp"

namespace brelvix::domain {
namespace {

constexpr base::Rgb FRAME = 0x23344a;
constexpr base::Rgb ACTIVE_TEXT = 0x06131b;
constexpr base::Rgb NAME_TEXT = 0xdbe5ee;
constexpr base::Rgb SHIP_TEXT = 0x6f8295;
constexpr base::Rgb NOTICE_TEXT = 0xf0a93a;
constexpr base::Rgb NOTE_TEXT = 0x6f8295;
constexpr int32_t TEXT_LEFT = 8;
constexpr int32_t TEXT_RIGHT = 7;
constexpr int32_t TEXT_TOP = 3;
constexpr int32_t TEXT_SPACING = 8;

struct BarText {
  std::string text;
  bool bold;
  base::Rgb colour;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Out of the digit range, so that callers can tell a bad character from zero.
  return -1;
}

std::vector<BarText> bar_texts(const PreviewCellLook& look) {
  std::vector<BarText> texts;
  const PreviewLabel& label = look.label;
  if (look.active) {
    texts.push_back({"\u25B6 " + look.display_name, true, ACTIVE_TEXT});
    // The active cell is filled with the active colour, so every text on it takes the one dark
    // colour and the security colour is not used.
    for (const std::string* text : {&label.place, &label.ship, &label.notice}) {
      if (!text->empty()) texts.push_back({*text, false, ACTIVE_TEXT});
    }
    return texts;
  }
  texts.push_back({look.display_name, true, NAME_TEXT});
  if (!label.place.empty()) texts.push_back({label.place, false, preview_security_colour(label.security)});
  if (!label.ship.empty()) texts.push_back({label.ship, false, SHIP_TEXT});
  if (!label.notice.empty()) texts.push_back({label.notice, false, NOTICE_TEXT});
  return texts;
}

}  // namespace

bool same_preview_label(const PreviewLabel& a, const PreviewLabel& b) {
  // The values are read only when both are present. Not a number differs even from itself, so a
  // label holding it compares as changed every time.
  bool same_security = a.security.has_value() == b.security.has_value() && (!a.security || *a.security == *b.security);
  return same_security && a.place == b.place && a.ship == b.ship && a.notice == b.notice;
}

base::Rgb preview_security_colour(std::optional<double> security) {
  if (!security) return NAME_TEXT;
  // Null covers zero, below, and not a number.
  return by_security_class<base::Rgb>(*security, 0x49d19c, 0xf0a93a, 0xef6157);
}

base::Rgb rgb_from_hex(std::string_view hex) {
  base::Rgb rgb = 0;
  // The pairs start at 1, 3 and 5; the character at 0 is skipped without being checked.
  for (size_t at = 1; at <= 5; at += 2) {
    // Both digits are tested against the end of the pair, so a cut-off pair fails as a whole:
    // "#12" gives 0x120000 and "#1" gives 0. A bad digit costs only its own channel, as "#12zz34"
    // gives 0x120034.
    int high = at + 1 < hex.size() ? hex_digit(hex[at]) : -1;
    int low = at + 1 < hex.size() ? hex_digit(hex[at + 1]) : -1;
    int channel = high >= 0 && low >= 0 ? high * 16 + low : 0;
    rgb = rgb << 8 | static_cast<base::Rgb>(channel);
  }
  return rgb;
}

void paint_preview_cell(base::ScreenPicture& picture, const PreviewCellLook& look, const TextMeasure& measure) {
  const base::ScreenRect& cell = look.cell;
  if (look.active) {
    picture.fills.push_back({cell, look.active_colour});
  } else {
    picture.fills.push_back({cell, FRAME});
    // Added after the frame's fill and one pixel smaller on each side, which leaves the frame as a
    // one-pixel border.
    picture.fills.push_back({{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, PREVIEW_BACKGROUND});
  }
  int32_t right = cell.right - TEXT_RIGHT;
  int32_t x = cell.left + TEXT_LEFT;
  for (BarText& text : bar_texts(look)) {
    // Texts with no room left to start in are dropped, beginning with the later ones.
    if (x >= right) break;
    // Has to be measured before the text is moved into the picture below.
    int32_t width = measure(text.text, text.bold);
    // Each text may run to the right edge of the bar, not just over its measured width. In a cell
    // from 0 to 300 the name starts at 8, and with a width of 60 the next text starts at 76.
    picture.texts.push_back({{x, cell.top + TEXT_TOP, right, cell.top + PREVIEW_BAR_HEIGHT}, std::move(text.text),
                             text.bold, text.colour, false});
    x += width + TEXT_SPACING;
  }
  if (look.minimised) {
    // The same rectangle the thumbnail takes, so the note keeps clear of the label bar.
    base::ScreenRect area = preview_thumbnail_rect({cell.left, cell.top}, {cell.width(), cell.height()});
    picture.texts.push_back({area, "Minimised: click to restore", false, NOTE_TEXT, true});
  }
}

}  // namespace brelvix::domain
