// The previews thread's logic: one preview per running game client, in one strip window or
// in windows of their own, each under a label bar; the active client marked; clicks, drags,
// the wheel and the context menu; placement and the positions remembered in the settings.
// It runs over the window system it is given, so the same logic drives X11 and the tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/previews/previews_shared.hpp"
#include "domain/previews/client_discovery.hpp"
#include "domain/previews/preview_hotkeys.hpp"
#include "domain/previews/preview_settings.hpp"
#include "platform/preview_windows.hpp"

namespace brelvix::app {

using platform::WindowId;

struct Preview {
  domain::PreviewLabel label;
  domain::ClientWindow client;
  WindowId window = 0;  // its own window in the free layout, the strip window in the strip
  platform::ThumbnailId thumbnail = 0;
  base::ScreenSize client_size{16, 9};  // as last measured while not minimised
  base::ScreenPoint cell_position{};
  base::ScreenSize cell_size{};
  bool active = false;
  bool shown = false;  // free layout: the window is shown; strip: the cell is in the strip
};

// The settings the previews thread changes itself; it saves only those it changed since it
// last loaded the settings, so a page change waiting for its reload is never overwritten.
enum ThreadField : unsigned {
  FIELD_LAYOUT = 1,
  FIELD_STRIP_DIR = 2,
  FIELD_STRIP_POS = 4,
  FIELD_WIDTH = 8,
  FIELD_HIDDEN = 16,
  FIELD_POS = 32,
};

struct RegisteredHotkey {
  uint32_t id = 0;
  domain::HotkeyTarget target;
};

struct PreviewState {
  std::optional<WindowId> last_active;  // the client last seen in front or switched to
  domain::PreviewSettings settings;
  unsigned changed_fields = 0;
  std::vector<Preview> previews;
  std::vector<std::string> strip_keys;  // emptied to have the strip laid out again
  std::chrono::steady_clock::time_point last_label_refresh{};
  std::optional<std::chrono::steady_clock::time_point> last_sync;
  std::map<WindowId, WindowId> window_map;  // our window to its client (0 for the strip)
  domain::OrderPositions order_positions;
  WindowId strip_window = 0;
  bool press_pending = false;
  base::ScreenPoint press_point{};
  bool strip_shown = false;
  std::vector<RegisteredHotkey> hotkeys;
};

struct PreviewsUiServices {
  std::function<std::vector<domain::ClientWindow>()> list_clients;
  std::function<bool(WindowId client)> focus_client;
  std::function<void(std::string_view path)> navigate;
};

class PreviewsUi {
 public:
  PreviewsUi(platform::PreviewWindowSystem& windows, PreviewsShared& shared, PreviewsUiServices services);

  void handle(const platform::PreviewEvent& event);
  // Every 200 ms: a sync at most every 1.5 s, labels every 2 s, and showing and hiding.
  void timer_tick();
  // Waits for events and ticks while `keep_going` says so.
  void run(const std::function<bool()>& keep_going = [] { return true; });

  const PreviewState& state() const { return state_; }

 private:
  // Commands, input and the context menu.
  void take_commands();
  void press(const platform::PreviewEvent& event);
  void drag(const platform::PreviewEvent& event);
  void click(const platform::PreviewEvent& event);
  void resize_all(int wheel);
  void context_menu(const platform::PreviewEvent& event);
  std::vector<platform::MenuItem> context_menu_items(std::optional<size_t> hit) const;
  void run_menu_item(int id, WindowId window, std::optional<size_t> hit);
  void set_layout(std::string layout);
  void bring_to_front(size_t index);
  void foreground_changed(WindowId foreground);
  void minimise_changed(WindowId client);

  // The switch hotkeys (preview_hotkeys.cpp).
  void register_preview_hotkeys();
  void hotkey_pressed(uint32_t id);

  // The previews (preview_sync.cpp).
  void sync_preview_windows();
  void create_preview(const domain::ClientWindow& client);
  WindowId create_preview_window(base::ScreenPoint corner, base::ScreenSize size, const std::string& title);
  void show_hide_previews();
  void refresh_labels();
  void previews_reload();
  void destroy_preview_window(WindowId client);
  void destroy_all_previews();
  void update_preview_thumbnail(size_t index);
  bool update_preview_size(size_t index);
  void relayout_previews();
  void layout_preview_strip();
  void raise_previews_topmost();
  std::optional<size_t> hit_test_preview(WindowId window, base::ScreenPoint point);
  void publish_preview_status();
  std::vector<size_t> sorted_preview_indices() const;
  std::optional<size_t> preview_of_client(WindowId client) const;
  std::string client_key(const Preview& preview) const;

  // Placement and saved positions (preview_placement.cpp).
  base::ScreenPoint free_preview_position(size_t index);
  base::ScreenPoint strip_window_position(base::ScreenSize size, WindowId client);
  std::optional<domain::DisplayMonitor> monitor_away_from_game(const std::vector<domain::DisplayMonitor>& monitors,
                                                               WindowId client);
  void remember_preview_position(WindowId window);
  void previews_arrange_on_monitor(uint64_t number);
  void forget_positions();
  void save_preview_settings();

  // Painting (preview_paint.cpp).
  void paint_preview(WindowId window);

  platform::PreviewWindowSystem& windows_;
  PreviewsShared& shared_;
  PreviewsUiServices services_;
  PreviewState state_;
};

}  // namespace brelvix::app
