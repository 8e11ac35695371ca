/*
 * Turns a hotkey into passive key grabs on the root window, and a KeyPress back into the hotkey's
 * id. X compares a grab's modifiers exactly, so the constructor works out the lock-key
 * combinations once, and grabbing and ungrabbing both repeat their request for each of them. A
 * grab is remembered only after the server has answered without BadAccess, and events are matched
 * against those remembered grabs with the lock bits masked away.
 */
#include "platform/linux/x11_hotkeys.hpp"

#include <algorithm>

#include <X11/keysym.h>

#include "platform/linux/x11_display.hpp"

namespace brelvix::platform::x11 {
namespace {

// Event state also carries lock keys and pointer buttons. Without this mask a press with Caps Lock
// on would include LockMask and equal no stored grab.
constexpr unsigned HOTKEY_MODIFIER_MASKS = ShiftMask | ControlMask | Mod1Mask;

// The modifier Num Lock sets on this keyboard (Mod2 on most).
unsigned num_lock_mask(Display* display) {
  KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  unsigned mask = 0;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) return 0;
  // Unused slots in the map hold keycode 0, so a keyboard without Num Lock must skip the search or
  // it would match an empty slot. A match in row 4 gives 1 << 4, which is Mod2Mask.
  for (int modifier = 0; modifier < 8 && num_lock != 0; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) mask = 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

}  // namespace

KeySym keysym_of_virtual_key(uint32_t virtual_key) {
  // F1 to F24 are consecutive in both numberings: 0x74 gives XK_F1 + 4, which is XK_F5.
  if (virtual_key >= 0x70 && virtual_key <= 0x87) return XK_F1 + (virtual_key - 0x70);
  if (virtual_key >= 0x41 && virtual_key <= 0x5A) return XK_a + (virtual_key - 0x41);
  if (virtual_key >= 0x30 && virtual_key <= 0x39) return XK_0 + (virtual_key - 0x30);
  return NoSymbol;
}

std::optional<unsigned> modifier_mask_of(uint32_t modifiers) {
  // An unknown flag refuses the whole set, since a grab that ignored it would answer to a
  // different combination. No flags at all is valid and gives a mask of 0.
  if (modifiers & ~(HOTKEY_ALT | HOTKEY_CONTROL | HOTKEY_SHIFT)) return std::nullopt;
  unsigned mask = 0;
  if (modifiers & HOTKEY_ALT) mask |= Mod1Mask;
  if (modifiers & HOTKEY_CONTROL) mask |= ControlMask;
  if (modifiers & HOTKEY_SHIFT) mask |= ShiftMask;
  return mask;
}

HotkeyGrabs::HotkeyGrabs(Display* display) : display_(display) {
  unsigned num_lock = num_lock_mask(display);
  // Without a Num Lock modifier the four states collapse to 0 and LockMask, and the repeats are
  // skipped. With Mod2 the list is 0, 2, 16, 18.
  for (unsigned state : {0u, static_cast<unsigned>(LockMask), num_lock, LockMask | num_lock}) {
    if (std::ranges::find(lock_states_, state) == lock_states_.end()) lock_states_.push_back(state);
  }
}

bool HotkeyGrabs::grab(const Hotkey& key) {
  KeySym keysym = keysym_of_virtual_key(key.virtual_key);
  std::optional<unsigned> modifiers = modifier_mask_of(key.modifiers);
  KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display_, keysym);
  if (keycode == 0 || !modifiers) return false;
  Grab grab{key.id, keycode, *modifiers};
  // The server lets a client grab its own combination again; a second hotkey on it is refused.
  for (const Grab& held : grabs_) {
    if (held.keycode == grab.keycode && held.modifiers == grab.modifiers) return false;
  }
  // XGrabKey returns before the server has answered, so a refusal shows only once sync has run
  // after the loop.
  ErrorTrap trap(display_);
  for (unsigned state : lock_states_) {
    XGrabKey(display_, keycode, grab.modifiers | state, DefaultRootWindow(display_), False, GrabModeAsync,
             GrabModeAsync);
  }
  std::vector<unsigned char> errors = trap.sync();
  if (std::ranges::find(errors, static_cast<unsigned char>(BadAccess)) != errors.end()) {
    // The states granted before the refusal are given back, so the other program keeps its key.
    ungrab(grab);
    trap.sync();
    return false;
  }
  grabs_.push_back(grab);
  return true;
}

// Leaves grabs_ alone and sets no trap; both callers hold one and sync it afterwards.
void HotkeyGrabs::ungrab(const Grab& grab) {
  for (unsigned state : lock_states_) {
    XUngrabKey(display_, grab.keycode, grab.modifiers | state, DefaultRootWindow(display_));
  }
}

void HotkeyGrabs::ungrab_all() {
  ErrorTrap trap(display_);
  for (const Grab& grab : grabs_) ungrab(grab);
  trap.sync();
  grabs_.clear();
}

std::optional<int32_t> HotkeyGrabs::hotkey_of(const XEvent& event) const {
  if (event.type != KeyPress) return std::nullopt;
  unsigned modifiers = event.xkey.state & HOTKEY_MODIFIER_MASKS;
  for (const Grab& grab : grabs_) {
    if (grab.keycode == event.xkey.keycode && grab.modifiers == modifiers) return grab.id;
  }
  return std::nullopt;
}

}  // namespace brelvix::platform::x11
