/*
 * Works out the sizes, places and orderings of client previews from its arguments alone. Cell
 * sizes from preview_window_size can be fed to preview_strip_offsets, and preview_thumbnail_rect
 * takes off the same bar and margins that the sizing added, so those two have to change together.
 * Names lead a second path: order_positions_of indexes the player's order, and
 * previews_label_entry looks names up in it to build sort keys.
 */
#include "domain/previews/preview_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/unicode.hpp"
#include "domain/previews/preview_settings.hpp"

namespace brelvix::domain {

std::string preview_client_key(std::string_view name, uint32_t process_id) {
  if (!name.empty()) return std::string(name);
  // The process id keeps the keys of several clients at character select apart, as they all have
  // the empty name.
  return "client " + std::to_string(process_id);
}

std::string preview_display_name(std::string_view name) {
  return name.empty() ? std::string("Character select") : std::string(name);
}

ScreenSize preview_window_size(int64_t width, uint32_t client_width, uint32_t client_height) {
  int32_t window_width = clamp_preview_width(width);
  // A client area with a zero side has no usable shape, so 9/16 stands in for it and the division
  // by zero is avoided.
  double aspect = client_width > 0 && client_height > 0 ? static_cast<double>(client_height) / client_width : 0.5625;
  // Only the thumbnail follows the client's shape. A window width of 306 leaves 300, which at
  // 1920x1080 gives 168.75, rounded to 169, and a cell height of 169 + 24 = 193.
  double thumbnail = std::round((window_width - 2 * PREVIEW_MARGIN) * aspect);
  constexpr int32_t extra = PREVIEW_BAR_HEIGHT + PREVIEW_MARGIN;
  // Converting a double outside the range of int32_t is undefined, so it is limited first, with
  // room left at the top for adding `extra`.
  thumbnail = std::clamp<double>(thumbnail, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() - extra);
  return {window_width, static_cast<int32_t>(thumbnail) + extra};
}

ScreenRect preview_thumbnail_rect(ScreenPoint cell, ScreenSize size) {
  // The bar takes the place of a top margin. A 306x193 cell at (0, 0) gives the rectangle from (3,
  // 21) to (303, 190), the 300x169 thumbnail it was sized for.
  return {cell.x + PREVIEW_MARGIN, cell.y + PREVIEW_BAR_HEIGHT, cell.x + size.width - PREVIEW_MARGIN,
          cell.y + size.height - PREVIEW_MARGIN};
}

StripOffsets preview_strip_offsets(const std::vector<ScreenSize>& cells, std::string_view strip_dir, int32_t gap) {
  StripOffsets strip;
  if (cells.empty()) return strip;
  bool down = strip_dir == "down";
  int32_t sum = 0;
  int32_t breadth = 0;
  for (const ScreenSize& cell : cells) {
    strip.offsets.push_back(down ? ScreenPoint{0, sum} : ScreenPoint{sum, 0});
    sum += (down ? cell.height : cell.width) + gap;
    breadth = std::max(breadth, down ? cell.width : cell.height);
  }
  // Each cell added a gap after itself, and the last one is taken back: heights 100 and 120 with
  // gap 2 give offsets 0 and 102 and a length of 222. An empty list has returned earlier, since
  // this would make its length negative.
  int32_t length = sum - gap;
  strip.size = down ? ScreenSize{breadth, length} : ScreenSize{length, breadth};
  return strip;
}

std::vector<ScreenPoint> preview_strip_layout(size_t count, ScreenRect work_area, int32_t cell_width,
                                              int32_t cell_height, int32_t gap) {
  int32_t columns = (work_area.width() + gap) / (cell_width + gap);
  // Also catches zero and negative results from a narrow work area, which the modulo and division
  // below couldn't take. The sum of cell width and gap must not be zero.
  if (columns < 2) columns = 1;
  std::vector<ScreenPoint> positions;
  for (size_t i = 0; i < count; ++i) {
    auto column = static_cast<int32_t>(i % static_cast<size_t>(columns));
    auto row = static_cast<int32_t>(i / static_cast<size_t>(columns));
    positions.push_back({work_area.left + gap + (cell_width + gap) * column,
                         work_area.top + gap + (cell_height + gap) * row});
  }
  return positions;
}

ScreenPoint preview_free_slot(ScreenRect work_area, int32_t width, int32_t height,
                              const std::vector<ScreenRect>& others, int32_t gap) {
  ScreenPoint first{work_area.right - gap - width, work_area.top + gap};
  // With nothing to avoid, or no room even for the first slot, there is no point in searching.
  if (first.x < work_area.left || first.y + height > work_area.bottom || others.empty()) return first;
  auto overlaps = [&](int32_t x, int32_t y) {
    return std::ranges::any_of(others, [&](const ScreenRect& r) {
      // Rectangles that only touch at an edge count as apart.
      bool apart = r.left >= x + width || x >= r.right || y >= r.bottom || r.top >= y + height;
      return !apart;
    });
  };
  // With a right edge at 1920, width 300 and gap 8, the columns start at 1612, 1304 and so on.
  // Width and height plus the gap must be positive, or the search might never end.
  for (int32_t x = first.x; x >= work_area.left; x -= width + gap) {
    for (int32_t y = first.y; y + height <= work_area.bottom; y += height + gap) {
      if (!overlaps(x, y)) return {x, y};
    }
  }
  return first;
}

std::vector<std::string> preview_visible_set(const std::vector<std::string>& keys,
                                             const std::optional<std::string>& foreground_key,
                                             std::string_view active_client, const std::vector<std::string>& hidden) {
  std::vector<std::string> shown;
  for (const std::string& key : keys) {
    if (std::ranges::find(hidden, key) == hidden.end()) shown.push_back(key);
  }
  // A foreground client that is hidden stays hidden, whatever the mode.
  if (!foreground_key || std::ranges::find(shown, *foreground_key) == shown.end() || active_client == "stay") {
    return shown;
  }
  std::erase(shown, *foreground_key);
  // Any mode other than "stay" and "hide" moves the client last: A, B, C with B in front becomes
  // A, C, B.
  if (active_client != "hide") shown.push_back(*foreground_key);
  return shown;
}

std::vector<std::string> preview_reorder(const std::vector<std::string>& current,
                                         const std::vector<std::string>& wanted) {
  std::vector<std::string> collected;
  for (const std::string& name : wanted) {
    // Names that aren't in `current` and repeats are dropped, so they take up no place.
    if (std::ranges::find(current, name) != current.end() && std::ranges::find(collected, name) == collected.end())
      collected.push_back(name);
  }
  std::vector<std::string> result = current;
  size_t next = 0;
  for (std::string& name : result) {
    // Names that weren't asked for keep their places: A, B, C, D with D, B wanted becomes A, D, C,
    // B. The check on `next` stops reading past the end when `current` holds a name twice.
    if (next < collected.size() && std::ranges::find(collected, name) != collected.end()) name = collected[next++];
  }
  return result;
}

PreviewOrderEntry previews_label_entry(std::string_view name, int32_t number, const OrderPositions& positions) {
  auto found = positions.find(name);
  // With distinct names in the order, its indexes end at size - 1, so unlisted names come after
  // the listed ones and are told apart by lower-cased name, then number.
  uint64_t position = found != positions.end() ? found->second : positions.size();
  // The values must follow the field order of PreviewOrderEntry, which its defaulted comparison
  // goes by.
  return {name.empty(), position, base::utf8_lower(name), number};
}

OrderPositions order_positions_of(const std::vector<std::string>& order) {
  OrderPositions positions;
  for (size_t i = 0; i < order.size(); ++i) positions[order[i]] = i;
  return positions;
}

}  // namespace brelvix::domain
