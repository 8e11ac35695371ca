// A desktop in memory for the previews' logic: top-level windows with titles, processes and
// sizes, monitors, the active window, and the windows, thumbnails, pictures, moves and menus
// the logic asks for, all recorded for the test to look at.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/preview_windows.hpp"

namespace brelvix::app::testing {

// A window the code under test finds rather than creates. The defaults describe a shown window
// filling a 1920×1080 screen, so a test sets just what it is about.
struct FakeTopLevel {
  platform::WindowId id = 0;
  std::string title;
  uint32_t pid = 0;
  bool visible = true;
  bool minimised = false;
  base::ScreenRect rect{0, 0, 1920, 1080};
  // Kept apart from rect, so changing one leaves the other alone; for our own windows the client
  // size is worked out from the rect.
  base::ScreenSize client_size{1920, 1080};
};

struct FakeOwnWindow {
  base::ScreenRect rect{};
  std::string title;
  bool shown = false;
  // The latest picture painted, empty until the first paint.
  std::optional<base::ScreenPicture> picture{};
};

struct FakeThumbnail {
  platform::WindowId window = 0;
  platform::WindowId source = 0;
  base::ScreenRect rect{};
  bool visible = false;
};

// Two sets of windows sit side by side: top_levels, filled by the test, and own, filled by
// create_window. is_visible, window_rect and client_size look in own first, while title,
// process_id and is_minimised look in top_levels alone, so for a window of ours they give "", 0
// and false.
class FakeDesktop final : public platform::PreviewWindowSystem {
 public:
  std::vector<FakeTopLevel> top_levels;
  std::vector<base::DisplayMonitor> monitor_list{{0, 1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
  platform::WindowId foreground = 0;
  // Filled by the test: create_window doesn't add to it, so a window made here counts as this
  // process's once its id is put in this list.
  std::vector<platform::WindowId> own_process_windows;
  std::map<platform::WindowId, FakeOwnWindow> own;
  std::map<platform::ThumbnailId, FakeThumbnail> thumbnails;
  std::vector<std::pair<platform::WindowId, base::ScreenPoint>> moves_begun;
  std::vector<std::vector<platform::MenuItem>> menus;
  // What popup_menu answers, whatever items it is offered.
  std::optional<int> menu_choice;

  // The reference points into the vector and the next add may move its elements, so change the
  // window at once or fetch it again with find.
  FakeTopLevel& add(platform::WindowId id, std::string title, uint32_t pid) {
    top_levels.push_back({.id = id, .title = std::move(title), .pid = pid});
    return top_levels.back();
  }
  FakeTopLevel* find(platform::WindowId id) {
    auto it = std::ranges::find(top_levels, id, &FakeTopLevel::id);
    return it == top_levels.end() ? nullptr : &*it;
  }
  // Our window with that title.
  std::optional<platform::WindowId> own_titled(std::string_view title) const {
    // The map runs by ascending id, so of several windows with the same title the lowest id wins.
    for (const auto& [id, window] : own) {
      if (window.title == title) return id;
    }
    return std::nullopt;
  }

  std::vector<platform::WindowId> top_level_windows() override {
    std::vector<platform::WindowId> ids;
    for (const auto& w : top_levels) ids.push_back(w.id);
    return ids;
  }
  bool is_visible(platform::WindowId id) override {
    if (auto it = own.find(id); it != own.end()) return it->second.shown;
    auto* w = find(id);
    return w && w->visible;
  }
  std::string title(platform::WindowId id) override {
    auto* w = find(id);
    return w ? w->title : "";
  }
  uint32_t process_id(platform::WindowId id) override {
    auto* w = find(id);
    return w ? w->pid : 0;
  }
  bool is_minimised(platform::WindowId id) override {
    auto* w = find(id);
    return w && w->minimised;
  }
  std::optional<base::ScreenRect> window_rect(platform::WindowId id) override {
    if (auto it = own.find(id); it != own.end()) return it->second.rect;
    auto* w = find(id);
    if (!w) return std::nullopt;
    return w->rect;
  }
  std::vector<base::DisplayMonitor> monitors() override { return monitor_list; }

  platform::WindowId create_window(base::ScreenRect rect, std::string_view title) override {
    platform::WindowId id = next_window_++;
    // The window starts hidden and unpainted, until show_window and paint.
    own[id] = {rect, std::string(title)};
    return id;
  }
  void destroy_window(platform::WindowId id) override { own.erase(id); }
  // An id that isn't in own gets a fresh, untitled entry here, and likewise in resize_window,
  // move_window and paint.
  void show_window(platform::WindowId id, bool shown) override { own[id].shown = shown; }
  void resize_window(platform::WindowId id, base::ScreenSize size) override {
    auto& r = own[id].rect;
    r.right = r.left + size.width;
    r.bottom = r.top + size.height;
  }
  void move_window(platform::WindowId id, base::ScreenPoint corner) override {
    auto& r = own[id].rect;
    // The new rect is complete before it is assigned, so width and height still come from the old
    // one: {10, 10, 110, 60} moved to 5, 5 becomes {5, 5, 105, 55}.
    r = {corner.x, corner.y, corner.x + r.width(), corner.y + r.height()};
  }
  void raise_topmost(platform::WindowId) override { ++raises; }
  void invalidate(platform::WindowId) override {}
  void paint(platform::WindowId id, const base::ScreenPicture& picture) override { own[id].picture = picture; }
  int32_t text_width(std::string_view text, bool bold) override {
    // Fixed widths let a test work out a layout by hand: "Alpha" is 35 wide, or 40 in bold. Bytes
    // are counted, not characters.
    return static_cast<int32_t>(text.size()) * (bold ? 8 : 7);
  }
  void begin_move(platform::WindowId id, base::ScreenPoint pointer) override { moves_begun.push_back({id, pointer}); }
  std::optional<int> popup_menu(platform::WindowId, base::ScreenPoint, const std::vector<platform::MenuItem>& items) override {
    menus.push_back(items);
    return menu_choice;
  }

  platform::ThumbnailId register_thumbnail(platform::WindowId window, platform::WindowId source) override {
    platform::ThumbnailId id = next_thumbnail_++;
    // The thumbnail stays invisible, with an empty rect, until update_thumbnail.
    thumbnails[id] = {window, source};
    return id;
  }
  void update_thumbnail(platform::ThumbnailId id, base::ScreenRect rect, bool visible) override {
    thumbnails[id].rect = rect;
    thumbnails[id].visible = visible;
  }
  void unregister_thumbnail(platform::ThumbnailId id) override { thumbnails.erase(id); }
  void refresh_thumbnails() override {}

  platform::WindowId foreground_window() override { return foreground; }
  bool belongs_to_this_process(platform::WindowId id) override {
    return std::ranges::find(own_process_windows, id) != own_process_windows.end();
  }
  std::optional<base::ScreenSize> client_size(platform::WindowId id) override {
    if (auto it = own.find(id); it != own.end()) return base::ScreenSize{it->second.rect.width(), it->second.rect.height()};
    auto* w = find(id);
    if (!w) return std::nullopt;
    return w->client_size;
  }
  // Ours by id; another program's as modifiers and virtual key.
  std::map<int32_t, platform::Hotkey> held_hotkeys;
  std::vector<std::pair<uint32_t, uint32_t>> taken_hotkeys;
  // Refuses a combination that we already hold under whatever id, or that the test listed in
  // taken_hotkeys. Otherwise the key is held under its id, replacing an earlier key with that id.
  bool hold_hotkey(const platform::Hotkey& key) override {
    std::pair combination{key.modifiers, key.virtual_key};
    for (const auto& [id, held] : held_hotkeys) {
      if (std::pair{held.modifiers, held.virtual_key} == combination) return false;
    }
    if (std::ranges::find(taken_hotkeys, combination) != taken_hotkeys.end()) return false;
    held_hotkeys[key.id] = key;
    return true;
  }
  void release_hotkeys() override { held_hotkeys.clear(); }

  // Returns a default event at once instead of waiting.
  platform::PreviewEvent next_event(std::chrono::milliseconds) override { return {}; }
  std::function<void()> waker() override {
    // The function holds this desktop, so it must not be called once the desktop is gone.
    return [this] { ++wakes; };
  }

  int raises = 0;
  int wakes = 0;

 private:
  // Starting at 1000 keeps our ids clear of the low ones tests give to add. Ids only go up, so a
  // destroyed window's id isn't handed out again.
  platform::WindowId next_window_ = 1000;
  platform::ThumbnailId next_thumbnail_ = 1;
};

}  // namespace brelvix::app::testing
