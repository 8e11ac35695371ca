// The picture of one of our windows: the background, and the cell of each preview it shows.
#include "app/previews/previews_ui.hpp"
#include "domain/previews/preview_layout.hpp"

namespace brelvix::app {

void PreviewsUi::paint_preview(WindowId window) {
  // A size that can't be read paints nothing but the background until the next paint.
  base::ScreenSize size = windows_.client_size(window).value_or(base::ScreenSize{1, 1});
  base::ScreenPicture picture;
  picture.fills.push_back({{0, 0, std::max(1, size.width), std::max(1, size.height)}, domain::PREVIEW_BACKGROUND});
  base::Rgb active_colour = domain::rgb_from_hex(domain::preview_active_colour_hex(state_.settings));
  auto measure = [&](std::string_view text, bool bold) { return windows_.text_width(text, bold); };
  for (const Preview& preview : state_.previews) {
    // The strip paints only the cells of its strip; a window of its own always its preview.
    if (preview.window != window || (!preview.shown && window == state_.strip_window)) continue;
    domain::PreviewCellLook look{
        .cell = {preview.cell_position.x, preview.cell_position.y, preview.cell_position.x + preview.cell_size.width,
                 preview.cell_position.y + preview.cell_size.height},
        .active = preview.active,
        .active_colour = active_colour,
        .display_name = domain::preview_display_name(preview.client.name),
        .label = preview.label,
        .minimised = preview.client.minimised,
    };
    domain::paint_preview_cell(picture, look, measure);
  }
  windows_.paint(window, picture);
}

}  // namespace brelvix::app
