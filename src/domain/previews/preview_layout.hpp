// The pure rules behind the client previews: how a client is keyed and named, how large a
// preview is, where a strip's cells go, where a new free preview lands, where lining up puts
// each one, which clients the strip shows, and how the player's order is kept and compared.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen_geometry.hpp"

namespace brelvix::domain {

using base::ScreenPoint;
using base::ScreenRect;
using base::ScreenSize;

// Pilot name to its place in the player's order.
using OrderPositions = std::map<std::string, uint64_t, std::less<>>;

// The label bar on top of a cell and the margin around its thumbnail.
inline constexpr int32_t PREVIEW_BAR_HEIGHT = 21;
inline constexpr int32_t PREVIEW_MARGIN = 3;
inline constexpr int32_t STRIP_GAP = 2;
inline constexpr int32_t PLACEMENT_GAP = 8;

// The pilot name, or "client {pid}" for a client at character select.
std::string preview_client_key(std::string_view name, uint32_t process_id);

// The pilot name, or "Character select".
std::string preview_display_name(std::string_view name);

// The cell of a client of that client-area size at the settings' width.
ScreenSize preview_window_size(int64_t width, uint32_t client_width, uint32_t client_height);

// Where the thumbnail goes in a cell placed at `cell`.
ScreenRect preview_thumbnail_rect(ScreenPoint cell, ScreenSize size);

struct StripOffsets {
  std::vector<ScreenPoint> offsets;
  ScreenSize size;
};
// Cells stacked down (`strip_dir` exactly "down") or across, one gap apart.
StripOffsets preview_strip_offsets(const std::vector<ScreenSize>& cells, std::string_view strip_dir, int32_t gap);

// Row after row over the work area; rows go on below its bottom when they don't fit.
std::vector<ScreenPoint> preview_strip_layout(size_t count, ScreenRect work_area, int32_t cell_width,
                                              int32_t cell_height, int32_t gap);

// The first slot from the top right corner, column by column leftwards, that overlaps none
// of `others`; the first slot itself when none is free.
ScreenPoint preview_free_slot(ScreenRect work_area, int32_t width, int32_t height,
                              const std::vector<ScreenRect>& others, int32_t gap);

// The keys the strip shows, in order, with the foreground client kept ("stay"), left out
// ("hide") or moved last ("last").
std::vector<std::string> preview_visible_set(const std::vector<std::string>& keys,
                                             const std::optional<std::string>& foreground_key,
                                             std::string_view active_client, const std::vector<std::string>& hidden);

// The wanted names swapped into wanted order among the places they hold in `current`.
std::vector<std::string> preview_reorder(const std::vector<std::string>& current,
                                         const std::vector<std::string>& wanted);

// A client's sort key: named clients before character select, then the player's order, then
// the lower-cased name, then the number (the process id).
struct PreviewOrderEntry {
  bool empty_name = false;
  uint64_t position = 0;
  std::string lower_name;
  int32_t number = 0;
  friend auto operator<=>(const PreviewOrderEntry&, const PreviewOrderEntry&) = default;
};
PreviewOrderEntry previews_label_entry(std::string_view name, int32_t number, const OrderPositions& positions);

// Each name to its index; a name listed twice keeps the later index.
OrderPositions order_positions_of(const std::vector<std::string>& order);

}  // namespace brelvix::domain
