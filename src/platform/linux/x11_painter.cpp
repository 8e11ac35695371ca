/*
 * Paints a picture's fills and then its texts over them, through a cairo surface made for each
 * draw call. Widths asked for outside drawing are measured on a one-pixel surface that lives as
 * long as the painter. Both paths select the font and measure through the same helpers, so they
 * use the same face and sizes.
 */
#include "platform/linux/x11_painter.hpp"

#include <string>

#include <cairo-xlib.h>

#include "base/unicode.hpp"

namespace brelvix::platform::x11 {
namespace {

constexpr const char* FONT_FAMILY = "sans";
constexpr double BOLD_SIZE = 13;
constexpr double REGULAR_SIZE = 12;
constexpr std::string_view ELLIPSIS = "\u2026";

void use_font(cairo_t* cr, bool bold) {
  cairo_select_font_face(cr, FONT_FAMILY, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, bold ? BOLD_SIZE : REGULAR_SIZE);
}

double advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // The advance is where the next glyph would start, so unlike the ink width it counts trailing
  // spaces.
  return extents.x_advance;
}

void set_colour(cairo_t* cr, base::Rgb rgb) {
  // Red is in the high byte: 0xff8000 gives 1.0, about 0.5 and 0.0.
  cairo_set_source_rgb(cr, (rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

// The text, or as much of it as fits with an ellipsis after it.
std::string fitted(cairo_t* cr, const std::string& text, double room) {
  if (advance(cr, text) <= room) return text;
  // Whole code points are cut, since cutting bytes could leave half a UTF-8 sequence. Each
  // shortened text is measured again with its ellipsis.
  std::u32string chars = base::decode_utf8(text);
  while (!chars.empty()) {
    chars.pop_back();
    std::string shortened = base::encode_utf8(chars) + std::string(ELLIPSIS);
    if (advance(cr, shortened) <= room) return shortened;
  }
  // Reached when even the ellipsis is wider than the room; the clip in draw_text then cuts it at
  // the box.
  return std::string(ELLIPSIS);
}

void draw_text(cairo_t* cr, const base::PictureText& text) {
  const base::ScreenRect& box = text.box;
  if (box.width() <= 0 || box.height() <= 0) return;
  // The font must be set before fitted and the extents calls, which measure with whatever font the
  // context holds.
  use_font(cr, text.bold);
  std::string shown = fitted(cr, text.text, box.width());
  double width = advance(cr, shown);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  double x = text.centred ? box.left + (box.width() - width) / 2 : box.left;
  // Cairo places text by its baseline. A box at top 10 with height 20, ascent 11 and descent 3
  // gives 10 + 3 + 11 = 24.
  double baseline = box.top + (box.height() - (font.ascent + font.descent)) / 2 + font.ascent;
  // A new clip only narrows the current one, so without the save and restore the next text would
  // be confined to this box too.
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
  cairo_clip(cr);
  set_colour(cr, text.colour);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, shown.c_str());
  cairo_restore(cr);
}

}  // namespace

// Members are initialised in declaration order, so measure_surface_ must stay declared before
// measure_, which is created on it.
Painter::Painter()
    : measure_surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)), measure_(cairo_create(measure_surface_)) {}

Painter::~Painter() {
  cairo_destroy(measure_);
  cairo_surface_destroy(measure_surface_);
}

int32_t Painter::text_width(std::string_view text, bool bold) {
  use_font(measure_, bold);
  // Adding 0.5 before the cast rounds to the nearest pixel: 41.6 gives 42.
  return static_cast<int32_t>(advance(measure_, std::string(text)) + 0.5);
}

void Painter::draw(Display* display, Drawable target, base::ScreenSize size, const base::ScreenPicture& picture) {
  cairo_surface_t* surface = cairo_xlib_surface_create(display, target, DefaultVisual(display, DefaultScreen(display)),
                                                       size.width, size.height);
  cairo_t* cr = cairo_create(surface);
  // Fills stay exactly on their pixels and in their colours.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (const base::PictureFill& fill : picture.fills) {
    set_colour(cr, fill.colour);
    cairo_rectangle(cr, fill.rect.left, fill.rect.top, fill.rect.width(), fill.rect.height());
    cairo_fill(cr);
  }
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  for (const base::PictureText& text : picture.texts) draw_text(cr, text);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

}  // namespace brelvix::platform::x11
