// Key grabs on one X11 connection: a Windows-style hotkey becomes an XGrabKey on the root
// window, once for each Caps Lock and Num Lock state, and a KeyPress on that connection is
// matched back to its id. The connection's thread may already run an event loop of its own
// (the previews'); this only grabs, ungrabs and reads events it is handed.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <X11/Xlib.h>

#include "platform/global_hotkeys.hpp"

namespace brelvix::platform::x11 {

// The keysym of a virtual-key code; NoSymbol for a key that can't be held.
KeySym keysym_of_virtual_key(uint32_t virtual_key);

// The X modifier mask of MOD_ flags; none when a flag has no X counterpart here.
std::optional<unsigned> modifier_mask_of(uint32_t modifiers);

class HotkeyGrabs {
 public:
  explicit HotkeyGrabs(Display* display);
  HotkeyGrabs(const HotkeyGrabs&) = delete;
  HotkeyGrabs& operator=(const HotkeyGrabs&) = delete;

  // False when the keyboard lacks the key, another client holds the combination (the server
  // answers BadAccess) or another grab here has it already; nothing of it stays grabbed then.
  bool grab(const Hotkey& key);
  void ungrab_all();
  // The id of the held key that a KeyPress event is; none for any other event.
  std::optional<int32_t> hotkey_of(const XEvent& event) const;

 private:
  struct Grab {
    int32_t id;
    KeyCode keycode;
    unsigned modifiers;
  };
  void ungrab(const Grab& grab);

  Display* display_;
  std::vector<unsigned> lock_states_;  // none, Caps Lock, Num Lock, both
  std::vector<Grab> grabs_;
};

}  // namespace brelvix::platform::x11
