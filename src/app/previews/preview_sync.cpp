// The previews matched to the running clients: made, sized, laid out, shown and hidden,
// relabelled and removed.
#include <algorithm>

#include "app/previews/pilot_order.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "app/previews/previews_ui.hpp"
#include "core/log.hpp"
#include "domain/previews/preview_layout.hpp"

namespace brelvix::app {
namespace {

constexpr const char* STRIP_TITLE = "EVE client previews";

bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::ranges::find(texts, text) != texts.end();
}

}  // namespace

// The same key names a client in the saved positions, the hidden list, the strip's key list and
// the published status, so these can be compared directly.
std::string PreviewsUi::client_key(const Preview& preview) const {
  return domain::preview_client_key(preview.client.name, preview.client.process_id);
}

// The index holds only until a preview is added or removed, so callers look it up again after such
// a change.
std::optional<size_t> PreviewsUi::preview_of_client(WindowId client) const {
  for (size_t i = 0; i < state_.previews.size(); ++i) {
    if (state_.previews[i].client.window == client) return i;
  }
  return std::nullopt;
}

// Sorts indices and leaves the previews where they are, since other methods address them by index.
// Previews with equal entries keep their list order.
std::vector<size_t> PreviewsUi::sorted_preview_indices() const {
  std::vector<size_t> indices(state_.previews.size());
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = i;
  auto entry = [&](size_t i) {
    const domain::ClientWindow& client = state_.previews[i].client;
    return domain::previews_label_entry(client.name, static_cast<int32_t>(client.process_id), state_.order_positions);
  };
  std::ranges::stable_sort(indices, [&](size_t a, size_t b) { return entry(a) < entry(b); });
  return indices;
}

// Brings the previews in line with the running clients: takes over a new pilot order, removes
// previews whose client is gone, then creates or refreshes one for each client, and last publishes
// names and status. When previews are disabled it removes them all instead.
void PreviewsUi::sync_preview_windows() {
  PreviewState& s = state_;
  if (!s.settings.enabled) {
    destroy_all_previews();
    publish_preview_status();
    return;
  }
  if (auto published = shared_.order_positions.copy(); published && *published != s.order_positions) {
    s.order_positions = std::move(*published);
    // Emptying the keys makes show_hide_previews see a difference from any non-empty set and lay
    // the strip out in the new order.
    s.strip_keys.clear();
  }
  std::vector<domain::ClientWindow> clients = services_.list_clients();
  // A client whose title changed pilot (leaving character select) gets a new preview.
  std::vector<WindowId> gone;
  // The clients are collected first because destroy_preview_window erases from the list this loop
  // walks.
  for (const Preview& preview : s.previews) {
    bool listed = std::ranges::any_of(clients, [&](const domain::ClientWindow& c) {
      return c.window == preview.client.window && c.name == preview.client.name;
    });
    if (!listed) gone.push_back(preview.client.window);
  }
  for (WindowId client : gone) destroy_preview_window(client);

  for (const domain::ClientWindow& client : clients) {
    auto index = preview_of_client(client.window);
    if (!index) {
      create_preview(client);
      continue;
    }
    Preview& preview = s.previews[*index];
    // The size is read again only while the minimised state is unchanged. When it flips, the
    // thumbnail's visibility and the painted cell have to follow, and a changed size is picked up
    // by the next sync.
    if (preview.client.minimised == client.minimised) {
      if (update_preview_size(*index)) relayout_previews();
    } else {
      preview.client.minimised = client.minimised;
      update_preview_thumbnail(*index);
      windows_.invalidate(preview.window);
    }
  }
  std::vector<std::string> names;
  for (const Preview& preview : s.previews) {
    // Clients still without a pilot name are left out.
    if (!preview.client.name.empty()) names.push_back(preview.client.name);
  }
  shared_.client_names.replace(std::move(names));
  publish_preview_status();
}

// Returns 0 when no window could be made, which create_preview takes as the sign to give up for
// now.
WindowId PreviewsUi::create_preview_window(base::ScreenPoint corner, base::ScreenSize size, const std::string& title) {
  WindowId window =
      windows_.create_window({corner.x, corner.y, corner.x + size.width, corner.y + size.height}, title);
  if (!window) core::log("brelvix::previews")->warn("previews: couldn't create a window ({})", "the display refused it");
  return window;
}

// Adds the client's preview in a window of its own or in the shared strip window, which the first
// client creates. Size comes before position, and the window before the thumbnail, since each step
// uses the one before.
void PreviewsUi::create_preview(const domain::ClientWindow& client) {
  PreviewState& s = state_;
  // The entry is added before it has a window because the size and placement methods work on an
  // index into the list.
  s.previews.emplace_back().client = client;
  size_t index = s.previews.size() - 1;
  update_preview_size(index);
  std::string display_name = domain::preview_display_name(client.name);
  WindowId window = 0;
  if (s.settings.layout != "strip") {
    base::ScreenPoint corner = free_preview_position(index);
    window = create_preview_window(corner, s.previews[index].cell_size, "Preview: " + display_name);
    // A window of its own maps to its client, while the strip maps to 0. hit_test_preview reads
    // that 0 as a window whose cells have to be searched.
    if (window) s.window_map[window] = client.window;
  } else {
    if (!s.strip_window) {
      // One 16 by 9 cell serves as the strip's first size, until layout_preview_strip sets the
      // real one.
      base::ScreenSize first = domain::preview_window_size(s.settings.width, 16, 9);
      s.strip_window = create_preview_window(strip_window_position(first, client.window), first, STRIP_TITLE);
      if (s.strip_window) s.window_map[s.strip_window] = 0;
    }
    window = s.strip_window;
  }
  if (!window) {
    // The next sync tries again.
    s.previews.pop_back();
    return;
  }
  Preview& preview = s.previews[index];
  preview.window = window;
  preview.thumbnail = windows_.register_thumbnail(window, client.window);
  // The preview stays without a thumbnail; its window and painted cell still work, and
  // update_preview_thumbnail passes it over.
  if (!preview.thumbnail) {
    core::log("brelvix::previews")->warn("previews: DWM thumbnail for {} failed ({})", display_name,
                                         "the display has no Composite, Render or Damage");
  }
  // Taking the last published label now spares the new preview from staying blank until the next
  // refresh.
  if (auto labels = shared_.labels.copy()) {
    if (auto found = labels->find(client.name); found != labels->end()) preview.label = found->second;
  }
  update_preview_thumbnail(index);
  // The new preview starts out not shown. This call decides whether it appears and, in a strip,
  // lays the cells out when the key set changed.
  show_hide_previews();
}

void PreviewsUi::update_preview_thumbnail(size_t index) {
  const Preview& preview = state_.previews[index];
  if (!preview.thumbnail) return;
  // A strip cell needs its own `shown` check because its window may be visible for other cells. A
  // window of its own hides its thumbnail along with itself.
  bool visible = !preview.client.minimised && (preview.window != state_.strip_window || preview.shown);
  windows_.update_thumbnail(preview.thumbnail, domain::preview_thumbnail_rect(preview.cell_position, preview.cell_size),
                            visible);
}

// Works out the cell from the configured width and the client's last known size. It returns true
// only when the cell changed, so callers can skip a layout that would alter nothing.
bool PreviewsUi::update_preview_size(size_t index) {
  Preview& preview = state_.previews[index];
  if (!preview.client.minimised) {
    // A minimised or empty client keeps its last size, so the aspect never becomes 0.
    auto size = windows_.client_size(preview.client.window);
    if (size && size->width > 0 && size->height > 0) preview.client_size = *size;
  }
  base::ScreenSize cell =
      domain::preview_window_size(state_.settings.width, static_cast<uint32_t>(preview.client_size.width),
                                  static_cast<uint32_t>(preview.client_size.height));
  if (cell == preview.cell_size) return false;
  preview.cell_size = cell;
  return true;
}

// Applies changed cell sizes: the strip is laid out as a whole, while separate windows are resized
// in place and keep their corners.
void PreviewsUi::relayout_previews() {
  if (state_.settings.layout == "strip") {
    layout_preview_strip();
    return;
  }
  for (size_t i = 0; i < state_.previews.size(); ++i) {
    const Preview& preview = state_.previews[i];
    if (!preview.window) continue;
    windows_.resize_window(preview.window, preview.cell_size);
    update_preview_thumbnail(i);
    windows_.invalidate(preview.window);
  }
}

// Turns the strip's key list into cell positions, one after another in the strip's direction.
// Previews not in the list lose their cell, and the window takes the total size.
void PreviewsUi::layout_preview_strip() {
  PreviewState& s = state_;
  if (!s.strip_window) return;
  std::vector<size_t> listed;
  // Walking the keys on the outside keeps their order. A key without a preview is skipped, and one
  // with several takes the first.
  for (const std::string& key : s.strip_keys) {
    for (size_t i = 0; i < s.previews.size(); ++i) {
      if (client_key(s.previews[i]) == key) {
        listed.push_back(i);
        break;
      }
    }
  }
  std::vector<base::ScreenSize> cells;
  for (size_t i : listed) cells.push_back(s.previews[i].cell_size);
  domain::StripOffsets strip = domain::preview_strip_offsets(cells, s.settings.strip_dir, domain::STRIP_GAP);
  // All are cleared before the listed ones are set, so a preview that left the list doesn't stay
  // shown.
  for (Preview& preview : s.previews) preview.shown = false;
  for (size_t k = 0; k < listed.size(); ++k) {
    s.previews[listed[k]].cell_position = strip.offsets[k];
    s.previews[listed[k]].shown = true;
  }
  // An empty strip keeps its old size; show_hide_previews hides the window in that case.
  if (!listed.empty()) windows_.resize_window(s.strip_window, strip.size);
  // This covers the unlisted previews too, as their thumbnails have to be switched off.
  for (size_t i = 0; i < s.previews.size(); ++i) update_preview_thumbnail(i);
  windows_.invalidate(s.strip_window);
}

// Decides from the window in front which preview is active and which are visible. Windows are
// shown, hidden or repainted only on a change, so calling it again with nothing new does no such
// work.
void PreviewsUi::show_hide_previews() {
  PreviewState& s = state_;
  WindowId foreground = windows_.foreground_window();
  bool client_in_front = foreground && preview_of_client(foreground).has_value();
  // The value stays when another program comes to the front, so the client last played keeps its
  // highlight.
  if (client_in_front) s.last_active = foreground;
  // With `only_with_eve` on, the front window must be a client, one of the preview windows or
  // another window of this process. With no window in front, nothing is shown.
  bool front_allowed = !s.settings.only_with_eve ||
                       (foreground && (client_in_front || s.window_map.contains(foreground) ||
                                       windows_.belongs_to_this_process(foreground)));
  bool active_changed = false;
  for (Preview& preview : s.previews) {
    bool active = s.last_active && *s.last_active == preview.client.window;
    // Going from client A to client B repaints just those two previews.
    if (active == preview.active) continue;
    preview.active = active;
    active_changed = true;
    windows_.invalidate(preview.window);
  }

  if (s.settings.layout == "strip") {
    std::optional<std::string> foreground_key;
    for (const Preview& preview : s.previews) {
      if (preview.active) {
        foreground_key = client_key(preview);
        break;
      }
    }
    std::vector<std::string> keys;
    for (size_t i : sorted_preview_indices()) keys.push_back(client_key(s.previews[i]));
    auto strip_keys =
        domain::preview_visible_set(keys, foreground_key, s.settings.active_client, s.settings.hidden);
    // A change in order counts as well as one in members, since the vectors are compared element
    // by element.
    if (strip_keys != s.strip_keys) {
      s.strip_keys = std::move(strip_keys);
      layout_preview_strip();
      publish_preview_status();
    }
    bool show = front_allowed && !s.strip_keys.empty();
    if (s.strip_window && show != s.strip_shown) {
      s.strip_shown = show;
      windows_.show_window(s.strip_window, show);
    }
    // The active flag is part of the published rows, so it must go out even when the strip's keys
    // stayed the same.
    if (active_changed) publish_preview_status();
    return;
  }

  bool changed = active_changed;
  for (Preview& preview : s.previews) {
    // In this layout each window follows its own rule: the front window allows it, its key isn't
    // hidden, and it isn't the active client while the setting is "hide".
    bool show = front_allowed && !contains(s.settings.hidden, client_key(preview)) &&
                !(s.settings.active_client == "hide" && preview.active);
    if (show == preview.shown) continue;
    preview.shown = show;
    changed = true;
    windows_.show_window(preview.window, show);
  }
  if (changed) publish_preview_status();
}

// Repaints only previews whose label really changed. A client missing from the published labels
// keeps the label it has.
void PreviewsUi::refresh_labels() {
  auto labels = shared_.labels.copy();
  if (!labels) return;
  for (Preview& preview : state_.previews) {
    auto found = labels->find(preview.client.name);
    if (found == labels->end() || domain::same_preview_label(found->second, preview.label)) continue;
    preview.label = found->second;
    windows_.invalidate(preview.window);
  }
}

// Takes over the stored settings, pilot order and hotkeys. A changed layout or enabled flag
// rebuilds all windows, and other changes are applied to the ones that exist.
void PreviewsUi::previews_reload() {
  PreviewState& s = state_;
  std::string layout = s.settings.layout;
  bool enabled = s.settings.enabled;
  s.settings = load_preview_settings();
  // The values in memory now equal the stored ones, so no field is left to write back.
  s.changed_fields = 0;
  domain::OrderPositions positions = domain::order_positions_of(preview_pilot_order(s.settings.order));
  shared_.order_positions.replace(positions);
  s.order_positions = std::move(positions);
  register_preview_hotkeys();
  if (s.settings.layout != layout || s.settings.enabled != enabled) {
    destroy_all_previews();
    s.last_sync.reset();
    sync_preview_windows();
    show_hide_previews();
    return;
  }
  bool resized = false;
  // The `|=` calls update_preview_size for every preview, where `||` would stop at the first one
  // that changed.
  for (size_t i = 0; i < s.previews.size(); ++i) resized |= update_preview_size(i);
  // With the keys emptied, show_hide_previews lays a non-empty strip out again and so picks up a
  // new direction or order.
  s.strip_keys.clear();
  if (resized || s.settings.layout == "strip") relayout_previews();
  show_hide_previews();
  publish_preview_status();
}

// Removes one client's preview, its thumbnail and its own window. The strip window is left alone
// because other previews may share it.
void PreviewsUi::destroy_preview_window(WindowId client) {
  PreviewState& s = state_;
  auto index = preview_of_client(client);
  if (!index) return;
  // A copy, because erasing would leave a reference pointing at the next preview or past the end.
  Preview preview = s.previews[*index];
  s.previews.erase(s.previews.begin() + static_cast<std::ptrdiff_t>(*index));
  if (s.last_active == client) s.last_active.reset();
  if (preview.thumbnail) windows_.unregister_thumbnail(preview.thumbnail);
  if (preview.window && preview.window != s.strip_window) {
    s.window_map.erase(preview.window);
    windows_.destroy_window(preview.window);
  }
}

// The strip window goes last, after the thumbnails registered on it are gone. Its flag and keys
// are reset so a new strip is laid out and shown from scratch.
void PreviewsUi::destroy_all_previews() {
  PreviewState& s = state_;
  std::vector<WindowId> clients;
  for (const Preview& preview : s.previews) clients.push_back(preview.client.window);
  for (WindowId client : clients) destroy_preview_window(client);
  if (s.strip_window) {
    s.window_map.erase(s.strip_window);
    windows_.destroy_window(s.strip_window);
  }
  s.strip_window = 0;
  s.strip_shown = false;
  s.strip_keys.clear();
}

void PreviewsUi::raise_previews_topmost() {
  for (const auto& [window, client] : state_.window_map) {
    if (windows_.is_visible(window)) windows_.raise_topmost(window);
  }
}

// Finds the preview under a screen point. A window of its own answers without looking at the
// point; in the strip the point is made relative to the window, so 130, 90 over a strip at 100, 50
// becomes 30, 40.
std::optional<size_t> PreviewsUi::hit_test_preview(WindowId window, base::ScreenPoint point) {
  auto mapped = state_.window_map.find(window);
  if (mapped != state_.window_map.end() && mapped->second != 0) return preview_of_client(mapped->second);
  auto rect = windows_.window_rect(window);
  if (!rect) return std::nullopt;
  base::ScreenPoint inside{point.x - rect->left, point.y - rect->top};
  for (size_t i = 0; i < state_.previews.size(); ++i) {
    const Preview& preview = state_.previews[i];
    base::ScreenRect cell{preview.cell_position.x, preview.cell_position.y,
                          preview.cell_position.x + preview.cell_size.width,
                          preview.cell_position.y + preview.cell_size.height};
    if (preview.window == window && preview.shown && cell.contains(inside)) return i;
  }
  return std::nullopt;
}

// Replaces the whole list at once, so rows of removed previews vanish with it.
void PreviewsUi::publish_preview_status() {
  std::vector<PreviewStatus> rows;
  for (const Preview& preview : state_.previews) rows.push_back({client_key(preview), preview.active, preview.shown});
  shared_.status_list.replace(std::move(rows));
}

}  // namespace brelvix::app
