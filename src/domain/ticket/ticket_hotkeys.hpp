// The trade ticket's global hotkeys, Ctrl+Alt+F9 to F12, and the commands they post to the
// dashboard. The id is the row number; the key is the Windows virtual-key code, which the
// platform's hotkey layer maps to its own keys.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brelvix::domain {

struct TicketHotkey {
  int32_t id;
  uint32_t virtual_key;
  std::string_view keys;
  std::string_view label;
  std::string_view command;
};

// Both Ctrl and Alt, as the Windows MOD_CONTROL | MOD_ALT; a held key repeats.
inline constexpr uint32_t TICKET_HOTKEY_MODIFIERS = 0x3;

inline constexpr std::array<TicketHotkey, 4> TICKET_HOTKEYS = {{
    {1, 0x78, "Ctrl+Alt+F9", "Next (marks this one done)", "ticket.next"},
    {2, 0x79, "Ctrl+Alt+F10", "Copy quantity", "ticket.copy_qty"},
    {3, 0x7A, "Ctrl+Alt+F11", "Switch mode: buy / sell / re-price", "ticket.cycle_mode"},
    {4, 0x7B, "Ctrl+Alt+F12", "Skip this item", "ticket.skip"},
}};

}  // namespace brelvix::domain
