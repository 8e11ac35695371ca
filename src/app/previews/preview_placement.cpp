// Where new preview windows go, the positions remembered after a drag or a line-up, and the
// thread's share of the settings written back.
#include "app/previews/client_windows.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "app/previews/previews_ui.hpp"
#include "core/log.hpp"
#include "domain/previews/preview_layout.hpp"

namespace brelvix::app {
namespace {

// Fallback corner for both placement methods when no monitor is listed, so a new window still gets
// a position.
constexpr base::ScreenPoint NO_MONITOR_CORNER{40, 40};

// The sums give exclusive-style edges: a 200 by 100 size at corner 40, 40 ends at right 240,
// bottom 140.
base::ScreenRect rect_at(base::ScreenPoint corner, base::ScreenSize size) {
  return {corner.x, corner.y, corner.x + size.width, corner.y + size.height};
}

// A strip grows from the corner its direction leaves room from: down from the top right,
// across from the top left.
base::ScreenPoint strip_corner(base::ScreenRect work_area, int32_t width, std::string_view strip_dir) {
  // The corner is the strip's top left, so its width has to come off the right edge: with an edge
  // at 1920 and a width of 320 it starts at 1600 minus the gap.
  if (strip_dir == "down") return {work_area.right - width - domain::PLACEMENT_GAP, work_area.top + domain::PLACEMENT_GAP};
  return {work_area.left + domain::PLACEMENT_GAP, work_area.top + domain::PLACEMENT_GAP};
}

}  // namespace

// Picks the first listed monitor that isn't the one holding the client's window. The result is
// empty only when no monitor is listed, which callers answer with NO_MONITOR_CORNER.
std::optional<domain::DisplayMonitor> PreviewsUi::monitor_away_from_game(
    const std::vector<domain::DisplayMonitor>& monitors, WindowId client) {
  if (monitors.empty()) return std::nullopt;
  auto game = domain::monitor_of_window_rect(monitors, windows_.window_rect(client));
  for (const domain::DisplayMonitor& monitor : monitors) {
    // When the game's window can't be read or matches no monitor, nothing has to be avoided and
    // the first monitor is taken.
    if (!game || monitor.monitor != game->monitor) return monitor;
  }
  // Reached when the game's monitor is the only one, so the preview has to share it.
  return monitors.front();
}

// Tries the remembered position first, then a free slot beside the other previews, then a free
// slot away from the game. The preview needs its cell size set before this call, because both the
// monitor check and the slot search use it.
base::ScreenPoint PreviewsUi::free_preview_position(size_t index) {
  const Preview& preview = state_.previews[index];
  std::vector<domain::DisplayMonitor> monitors = list_monitors(windows_);
  auto saved = state_.settings.pos.find(client_key(preview));
  // A remembered position counts only while its rectangle matches a monitor listed now. One on an
  // unplugged screen is passed over but stays in the settings for when the screen returns.
  if (saved != state_.settings.pos.end() &&
      domain::monitor_of_rect(monitors, rect_at(saved->second, preview.cell_size))) {
    return saved->second;
  }
  std::vector<base::ScreenRect> others;
  for (size_t i = 0; i < state_.previews.size(); ++i) {
    // A preview being created has no window yet, and it must not block its own slot.
    if (i == index || !state_.previews[i].window) continue;
    if (auto rect = windows_.window_rect(state_.previews[i].window)) others.push_back(*rect);
  }
  std::optional<domain::DisplayMonitor> monitor;
  if (!others.empty() && !monitors.empty()) {
    // With companions, the new one joins them on their monitor.
    base::ScreenPoint first{others.front().left, others.front().top};
    // The first monitor stands in when the first companion's corner lies on none of them.
    monitor = monitors.front();
    for (const domain::DisplayMonitor& m : monitors) {
      if (m.area.contains(first)) {
        monitor = m;
        break;
      }
    }
  } else {
    monitor = monitor_away_from_game(monitors, preview.client.window);
    if (!monitor) return NO_MONITOR_CORNER;
  }
  return domain::preview_free_slot(monitor->work_area, preview.cell_size.width, preview.cell_size.height, others,
                                   domain::PLACEMENT_GAP);
}

// The saved strip position is held to the same test as a preview's: it must still touch a known
// monitor at the given size. Otherwise the strip starts in its direction's corner, away from the
// game.
base::ScreenPoint PreviewsUi::strip_window_position(base::ScreenSize size, WindowId client) {
  std::vector<domain::DisplayMonitor> monitors = list_monitors(windows_);
  const auto& saved = state_.settings.strip_pos;
  if (saved && domain::monitor_of_rect(monitors, rect_at(*saved, size))) return *saved;
  auto monitor = monitor_away_from_game(monitors, client);
  if (!monitor) return NO_MONITOR_CORNER;
  return strip_corner(monitor->work_area, size.width, state_.settings.strip_dir);
}

// Stores where the window is now, as the strip's position or under its client's key. A window
// whose rectangle can't be read leaves the settings untouched.
void PreviewsUi::remember_preview_position(WindowId window) {
  auto rect = windows_.window_rect(window);
  if (!rect) return;
  base::ScreenPoint corner{rect->left, rect->top};
  if (window == state_.strip_window) {
    state_.settings.strip_pos = corner;
    state_.changed_fields |= FIELD_STRIP_POS;
  } else {
    for (const Preview& preview : state_.previews) {
      if (preview.window == window) {
        state_.settings.pos[client_key(preview)] = corner;
        state_.changed_fields |= FIELD_POS;
        break;
      }
    }
  }
  save_preview_settings();
}

// Lines up the separate previews, or moves the strip, on the monitor with this number. An unknown
// number falls back to the first monitor.
void PreviewsUi::previews_arrange_on_monitor(uint64_t number) {
  std::vector<domain::DisplayMonitor> monitors = list_monitors(windows_);
  if (monitors.empty() || state_.previews.empty()) return;
  domain::DisplayMonitor monitor = monitors.front();
  for (const domain::DisplayMonitor& m : monitors) {
    if (m.number == number) monitor = m;
  }
  domain::PreviewSettings& settings = state_.settings;
  if (settings.layout != "strip") {
    std::vector<size_t> order = sorted_preview_indices();
    int32_t width = 0, height = 0;
    // The largest width and height are taken separately so each slot fits any preview: cells of
    // 320 by 200 and 300 by 220 give slots of 320 by 220.
    for (const Preview& preview : state_.previews) {
      width = std::max(width, preview.cell_size.width);
      height = std::max(height, preview.cell_size.height);
    }
    auto positions = domain::preview_strip_layout(order.size(), monitor.work_area, width, height, domain::PLACEMENT_GAP);
    // Slot k goes to the k-th preview in player order, not in list order, so the positions must be
    // read through `order`.
    for (size_t k = 0; k < order.size(); ++k) {
      const Preview& preview = state_.previews[order[k]];
      windows_.move_window(preview.window, positions[k]);
      settings.pos[client_key(preview)] = positions[k];
    }
    state_.changed_fields |= FIELD_POS;
    save_preview_settings();
    return;
  }
  if (!state_.strip_window) return;
  auto rect = windows_.window_rect(state_.strip_window);
  if (!rect) return;
  base::ScreenPoint corner = strip_corner(monitor.work_area, rect->width(), settings.strip_dir);
  windows_.move_window(state_.strip_window, corner);
  settings.strip_pos = corner;
  state_.changed_fields |= FIELD_STRIP_POS;
  save_preview_settings();
}

// The positions are emptied before the windows are rebuilt, because create_preview would otherwise
// find the old ones and put each window back.
void PreviewsUi::forget_positions() {
  state_.settings.pos.clear();
  state_.settings.strip_pos.reset();
  state_.changed_fields |= FIELD_POS | FIELD_STRIP_POS;
  save_preview_settings();
  destroy_all_previews();
  state_.last_sync.reset();
  sync_preview_windows();
  show_hide_previews();
}

void PreviewsUi::save_preview_settings() {
  const domain::PreviewSettings& mine = state_.settings;
  // The marks aren't cleared here. They add up until previews_reload, so a save writes each field
  // changed since then and leaves the rest of the stored settings as another writer left them.
  unsigned fields = state_.changed_fields;
  auto saved = update_preview_settings([&](domain::PreviewSettings& stored) {
    if (fields & FIELD_LAYOUT) stored.layout = mine.layout;
    if (fields & FIELD_STRIP_DIR) stored.strip_dir = mine.strip_dir;
    if (fields & FIELD_STRIP_POS) stored.strip_pos = mine.strip_pos;
    if (fields & FIELD_WIDTH) stored.width = mine.width;
    if (fields & FIELD_HIDDEN) stored.hidden = mine.hidden;
    if (fields & FIELD_POS) stored.pos = mine.pos;
  });
  if (!saved) core::log("brelvix::previews")->warn("previews: couldn't save settings: {}", saved.error());
}

}  // namespace brelvix::app
