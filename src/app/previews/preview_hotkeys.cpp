// The previews thread's switch hotkeys: registered at its start and at every reload, and what
// a press brings to the front.
#include <algorithm>

#include "app/previews/previews_ui.hpp"
#include "base/text.hpp"
#include "domain/previews/preview_hotkeys.hpp"

namespace brelvix::app {

void PreviewsUi::register_preview_hotkeys() {
  PreviewState& s = state_;
  windows_.release_hotkeys();
  s.hotkeys.clear();
  std::vector<std::string> failed;
  auto fail = [&](const std::string& text) {
    if (std::ranges::find(failed, text) == failed.end()) failed.push_back(text);
  };
  uint32_t id = domain::PREVIEW_HOTKEY_BASE_ID;
  for (const domain::WantedHotkey& wanted : domain::wanted_preview_hotkeys(s.settings)) {
    if (base::trim(wanted.text).empty()) continue;
    auto combination = domain::parse_hotkey_text(wanted.text);
    if (!combination) {
      fail(wanted.text);
      continue;
    }
    ++id;
    platform::Hotkey key{static_cast<int32_t>(id), combination->modifiers, combination->virtual_key};
    if (windows_.hold_hotkey(key)) {
      s.hotkeys.push_back({id, wanted.target});
    } else {
      fail(wanted.text);
    }
  }
  shared_.failed_hotkeys.replace(std::move(failed));
}

void PreviewsUi::hotkey_pressed(uint32_t id) {
  PreviewState& s = state_;
  auto hotkey = std::ranges::find(s.hotkeys, id, &RegisteredHotkey::id);
  if (hotkey == s.hotkeys.end()) return;
  std::optional<WindowId> chosen;
  if (hotkey->target.kind == domain::HotkeyTarget::Kind::Client) {
    for (const Preview& preview : s.previews) {
      if (client_key(preview) == hotkey->target.client_key) {
        chosen = preview.client.window;
        break;
      }
    }
  } else {
    std::vector<domain::CycleClient> clients;
    for (size_t i : sorted_preview_indices()) {
      clients.push_back({s.previews[i].client.window, !s.previews[i].client.name.empty()});
    }
    chosen = domain::cycle_preview_target(clients, s.last_active, hotkey->target.kind);
  }
  if (!chosen) return;
  // Switched before the previews are shown again: they ask the desktop which client is in
  // front, and a switch the desktop refused leaves the highlight where it was.
  s.last_active = *chosen;
  services_.focus_client(*chosen);
  show_hide_previews();
}

}  // namespace brelvix::app
