/*
 * Drives the preview windows from one loop that handles window events one at a time and runs a
 * timer tick about every 200 ms. Ticks keep the previews in step with the running clients, refresh
 * labels and update visibility and thumbnails. Mouse input passes through a single pending press,
 * which ends either as a click that brings a client to the front or as a drag that moves a window.
 * Commands from other threads are taken from the shared queue on a wake event. A setting changed
 * here is marked in changed_fields before save_preview_settings runs.
 */
#include "app/previews/previews_ui.hpp"

#include <cstdlib>

#include "app/previews/client_windows.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "base/clock.hpp"
#include "base/form_encoding.hpp"
#include "domain/previews/preview_layout.hpp"

namespace brelvix::app {
namespace {

using Kind = platform::PreviewEvent::Kind;

// The two longer periods are only checked on a tick, so they round up to whole ticks: with
// punctual ticks a sync due after 1500 ms happens on the eighth, at 1600 ms, and labels on the
// tenth, at 2000 ms.
constexpr auto TICK = std::chrono::milliseconds(200);
constexpr auto SYNC_EVERY = std::chrono::milliseconds(1500);
constexpr auto LABELS_EVERY = std::chrono::seconds(2);
// A press that moves this far (|dx| + |dy|) is a drag, not a click.
constexpr int32_t DRAG_DISTANCE = 5;
constexpr int32_t WHEEL_STEP = 20;

// Ids start at 1 because context_menu_items gives 0 to the blank entry between its groups.
enum MenuId {
  MENU_BRING_TO_FRONT = 1,
  MENU_OPEN_IN_BRELVIX = 2,
  MENU_HIDE = 3,
  MENU_LINE_UP = 4,
  MENU_SETTINGS = 5,
  MENU_STRIP_DIRECTION = 6,
  MENU_SEPARATE = 7,
  MENU_JOIN = 8,
};

// A clock that went back counts as no time passed.
std::chrono::steady_clock::duration since(std::chrono::steady_clock::time_point earlier) {
  auto now = base::clock().monotonic_now();
  return now > earlier ? now - earlier : std::chrono::steady_clock::duration::zero();
}

}  // namespace

PreviewsUi::PreviewsUi(platform::PreviewWindowSystem& windows, PreviewsShared& shared, PreviewsUiServices services)
    : windows_(windows), shared_(shared), services_(std::move(services)) {
  state_.settings = load_preview_settings();
  // Labels wait a full period from here, while last_sync is left alone: as long as it is unset,
  // the first tick syncs at once.
  state_.last_label_refresh = base::clock().monotonic_now();
  register_preview_hotkeys();
}

void PreviewsUi::handle(const platform::PreviewEvent& event) {
  switch (event.kind) {
    case Kind::Timeout:
      break;
    case Kind::Wake:
      take_commands();
      break;
    case Kind::Paint:
      paint_preview(event.window);
      break;
    case Kind::Press:
      press(event);
      break;
    case Kind::Motion:
      drag(event);
      break;
    case Kind::Release:
      click(event);
      break;
    case Kind::RightClick:
      context_menu(event);
      break;
    case Kind::Wheel:
      resize_all(event.wheel);
      break;
    case Kind::MoveEnded:
      remember_preview_position(event.window);
      break;
    case Kind::ForegroundChanged:
      foreground_changed(event.window);
      break;
    case Kind::MinimiseChanged:
      minimise_changed(event.window);
      break;
    case Kind::Hotkey:
      // Zero and negative ids are dropped before the cast, which would turn -1 into 4294967295.
      if (event.hotkey > 0) hotkey_pressed(static_cast<uint32_t>(event.hotkey));
      break;
  }
}

// Both times are recorded before the work they stand for, so a slow sync doesn't stretch the
// period. Syncing comes before show_hide_previews so that previews it has just created are covered
// in the same tick.
void PreviewsUi::timer_tick() {
  auto now = base::clock().monotonic_now();
  if (!state_.last_sync || since(*state_.last_sync) >= SYNC_EVERY) {
    state_.last_sync = now;
    sync_preview_windows();
  }
  if (since(state_.last_label_refresh) >= LABELS_EVERY) {
    state_.last_label_refresh = now;
    refresh_labels();
  }
  show_hide_previews();
  windows_.refresh_thumbnails();
}

void PreviewsUi::run(const std::function<bool()>& keep_going) {
  auto next_tick = base::clock().monotonic_now();
  while (keep_going()) {
    auto now = base::clock().monotonic_now();
    if (now >= next_tick) {
      timer_tick();
      // Counted from this tick's start, so missed ticks are not made up. If a tick takes 50 ms the
      // wait below is 150 ms; if it takes 250 ms the difference is -50 ms, which is raised to 0,
      // and the next pass ticks again after at most one event.
      next_tick = now + TICK;
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - base::clock().monotonic_now());
    handle(windows_.next_event(std::max(wait, std::chrono::milliseconds(0))));
  }
}

void PreviewsUi::take_commands() {
  // The queue is emptied whole first, so a command may post another without waiting.
  for (const PreviewCommand& command : shared_.commands.take()) {
    switch (command.kind) {
      case PreviewCommand::Kind::Reload:
        previews_reload();
        // Raised only after previews_reload returns, so whoever sees the number grow knows the
        // reload has run.
        shared_.reload_count.fetch_add(1);
        break;
      case PreviewCommand::Kind::ArrangeOnMonitor:
        previews_arrange_on_monitor(command.monitor);
        break;
      case PreviewCommand::Kind::ForgetPositions:
        forget_positions();
        break;
    }
  }
}

void PreviewsUi::press(const platform::PreviewEvent& event) {
  state_.press_point = event.point;
  state_.press_pending = true;
}

void PreviewsUi::drag(const platform::PreviewEvent& event) {
  if (!state_.press_pending) return;
  // From (100, 100), a move to (102, 102) gives 4 and may still be a click; (103, 102) gives 5 and
  // starts a drag.
  int32_t distance = std::abs(event.point.x - state_.press_point.x) + std::abs(event.point.y - state_.press_point.y);
  if (distance < DRAG_DISTANCE) return;
  // Cleared before the move begins, so the release that follows a drag is not taken for a click.
  state_.press_pending = false;
  windows_.begin_move(event.window, event.point);
}

void PreviewsUi::click(const platform::PreviewEvent& event) {
  bool pending = std::exchange(state_.press_pending, false);
  if (!pending) return;
  if (auto hit = hit_test_preview(event.window, event.point)) bring_to_front(*hit);
}

// The index must be a current position in the previews list. The client's id is copied out first,
// so the later calls no longer depend on it.
void PreviewsUi::bring_to_front(size_t index) {
  WindowId client = state_.previews[index].client.window;
  state_.last_active = client;
  show_hide_previews();
  services_.focus_client(client);
}

// Only the wheel's sign counts: from a width of 300, one event above zero asks for 320 and any
// other for 280, before clamping. The sum is done in 64 bits so it can't overflow on the way to
// the clamp.
void PreviewsUi::resize_all(int wheel) {
  int32_t width = state_.settings.width;
  state_.settings.width = domain::clamp_preview_width(wheel > 0 ? int64_t{width} + WHEEL_STEP : int64_t{width} - WHEEL_STEP);
  state_.changed_fields |= FIELD_WIDTH;
  bool changed = false;
  // The |= doesn't short-circuit, so every preview is resized even after one has reported a
  // change.
  for (size_t i = 0; i < state_.previews.size(); ++i) changed |= update_preview_size(i);
  if (changed) relayout_previews();
  save_preview_settings();
}

// Items about a single preview appear only when one was hit, and the "Open" item only when its
// client has a pilot name. Any layout other than "strip" is offered the free layout's choices.
std::vector<platform::MenuItem> PreviewsUi::context_menu_items(std::optional<size_t> hit) const {
  std::vector<platform::MenuItem> items;
  if (hit) {
    const Preview& preview = state_.previews[*hit];
    items.push_back({MENU_BRING_TO_FRONT, "Bring " + domain::preview_display_name(preview.client.name) + " to front"});
    if (!preview.client.name.empty()) {
      items.push_back({MENU_OPEN_IN_BRELVIX, "Open " + preview.client.name + " in Brelvix"});
    }
    items.push_back({MENU_HIDE, "Hide this preview"});
    items.push_back({0, ""});
  }
  if (state_.settings.layout != "strip") {
    items.push_back({MENU_LINE_UP, "Line up all previews on this screen"});
    items.push_back({MENU_JOIN, "Join them into one strip"});
  } else {
    items.push_back({MENU_STRIP_DIRECTION,
                     state_.settings.strip_dir == "down" ? "Lay the strip across" : "Lay the strip down"});
    items.push_back({MENU_SEPARATE, "Separate thumbnails (move each one)"});
  }
  items.push_back({MENU_SETTINGS, "Preview settings\u2026"});
  return items;
}

void PreviewsUi::context_menu(const platform::PreviewEvent& event) {
  std::optional<size_t> hit = hit_test_preview(event.window, event.point);
  // The same hit builds the menu and carries out the choice, so the index has to stay valid while
  // the menu is up.
  auto chosen = windows_.popup_menu(event.window, event.point, context_menu_items(hit));
  if (chosen) run_menu_item(*chosen, event.window, hit);
}

void PreviewsUi::run_menu_item(int id, WindowId window, std::optional<size_t> hit) {
  domain::PreviewSettings& settings = state_.settings;
  switch (id) {
    case MENU_BRING_TO_FRONT:
      if (hit) bring_to_front(*hit);
      break;
    case MENU_OPEN_IN_BRELVIX:
      // The route looks the pilot up by name, and encoding keeps spaces and other special
      // characters intact in the query.
      if (hit) services_.navigate("/previews/open?name=" + base::percent_encode(state_.previews[*hit].client.name));
      break;
    case MENU_HIDE:
      if (!hit) break;
      settings.hidden.push_back(client_key(state_.previews[*hit]));
      state_.changed_fields |= FIELD_HIDDEN;
      save_preview_settings();
      show_hide_previews();
      break;
    case MENU_LINE_UP: {
      auto monitors = list_monitors(windows_);
      auto monitor = domain::monitor_of_window_rect(monitors, windows_.window_rect(window));
      // Monitor numbers start at 1, so a window that matches no monitor falls back to the first.
      previews_arrange_on_monitor(monitor ? monitor->number : 1);
      break;
    }
    case MENU_JOIN:
      set_layout("strip");
      break;
    case MENU_SEPARATE:
      set_layout("free");
      break;
    case MENU_STRIP_DIRECTION:
      // Any value but "down" flips to "down", in line with the menu text, which offers "Lay the
      // strip down" for those same values.
      settings.strip_dir = settings.strip_dir == "down" ? "right" : "down";
      state_.changed_fields |= FIELD_STRIP_DIR;
      save_preview_settings();
      state_.strip_keys.clear();
      show_hide_previews();
      break;
    case MENU_SETTINGS:
      services_.navigate("/previews");
      break;
    default:
      break;
  }
}

void PreviewsUi::set_layout(std::string layout) {
  state_.settings.layout = std::move(layout);
  state_.changed_fields |= FIELD_LAYOUT;
  save_preview_settings();
  destroy_all_previews();
  state_.last_sync.reset();
  sync_preview_windows();
  show_hide_previews();
}

void PreviewsUi::foreground_changed(WindowId foreground) {
  show_hide_previews();
  // Our own windows coming to the front need no help staying on top.
  if (!state_.window_map.contains(foreground)) raise_previews_topmost();
}

void PreviewsUi::minimise_changed(WindowId client) {
  auto index = preview_of_client(client);
  if (!index) return;
  Preview& preview = state_.previews[*index];
  // The state is asked of the window system rather than read from the event, so a repeated notice
  // finds nothing changed and causes no repaint.
  bool minimised = windows_.is_minimised(client);
  if (minimised == preview.client.minimised) return;
  preview.client.minimised = minimised;
  update_preview_thumbnail(*index);
  windows_.invalidate(preview.window);
}

}  // namespace brelvix::app
