// The client previews' switch hotkeys: the text form of a key combination ("Ctrl+Alt+F5")
// and its reader, the list of combinations the settings ask for with what each one switches
// to, and which client a press brings to the front. Pure; the previews thread grabs the keys
// and the page checks the texts a player types.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/previews/preview_settings.hpp"

namespace brelvix::domain {

// As Windows names them, the form every platform's hotkey layer takes.
inline constexpr uint32_t HOTKEY_MOD_ALT = 0x1;
inline constexpr uint32_t HOTKEY_MOD_CONTROL = 0x2;
inline constexpr uint32_t HOTKEY_MOD_SHIFT = 0x4;

// The previews' ids start above this; the ticket's keys have ids of their own elsewhere.
inline constexpr uint32_t PREVIEW_HOTKEY_BASE_ID = 20480;

struct HotkeyCombination {
  uint32_t modifiers = 0;
  uint32_t virtual_key = 0;
  friend bool operator==(const HotkeyCombination&, const HotkeyCombination&) = default;
};

// Parts joined by "+", each trimmed and read without regard to case: alt, ctrl or control,
// shift, f1 to f24, one letter or one digit. A later key replaces an earlier one.
std::expected<HotkeyCombination, std::string> parse_hotkey_text(std::string_view text);

// Next (+1), Previous (-1), or one client by its key.
struct HotkeyTarget {
  enum class Kind { Next, Previous, Client };
  Kind kind = Kind::Next;
  std::string client_key;
  friend bool operator==(const HotkeyTarget&, const HotkeyTarget&) = default;
};

struct WantedHotkey {
  std::string text;  // as stored
  HotkeyTarget target;
};

// `next_key`, `prev_key`, then every client's key in the map's order; empty texts included
// (the registration skips them).
std::vector<WantedHotkey> wanted_preview_hotkeys(const PreviewSettings& settings);

// One client the cycling may reach, in client order.
struct CycleClient {
  uint64_t window = 0;
  bool named = false;  // at character select a client is never reached by cycling
};

// The client Next or Previous goes to from the last active one: the neighbour in the list of
// named clients, wrapping at both ends; without a last active client in it, the first (Next)
// or the last (Previous). None when no named client runs.
std::optional<uint64_t> cycle_preview_target(const std::vector<CycleClient>& clients,
                                             std::optional<uint64_t> last_active, HotkeyTarget::Kind step);

}  // namespace brelvix::domain
