// Global hotkeys: key combinations that reach this program whichever window has the focus
// (the game's included), for the trade ticket and the client previews. A combination another
// program holds, or one the keyboard has no key for, is left out and the others still work.
// Keys and modifiers are given as Windows names them (virtual-key codes, MOD_ flags), the form
// the stored settings use; each platform maps them to its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace brelvix::platform {

inline constexpr uint32_t HOTKEY_ALT = 0x1;
inline constexpr uint32_t HOTKEY_CONTROL = 0x2;
inline constexpr uint32_t HOTKEY_SHIFT = 0x4;

// `virtual_key`: F1 to F24 (0x70 to 0x87), the letters (0x41 to 0x5A) and the digits (0x30 to
// 0x39); other keys can't be held.
struct Hotkey {
  int32_t id = 0;
  uint32_t modifiers = 0;
  uint32_t virtual_key = 0;
};

// The keys held by this program on one connection to the desktop, waited on by one thread.
// Held while any Caps Lock and Num Lock state; a held key repeats its press.
class GlobalHotkeys {
 public:
  // None without a desktop to take keys from.
  static std::unique_ptr<GlobalHotkeys> open();
  virtual ~GlobalHotkeys() = default;

  // Takes each key that is free; the ids of the ones now held, in the order given.
  virtual std::vector<int32_t> register_keys(std::span<const Hotkey> keys) = 0;
  // Blocks until a held key is pressed: its id. None once `stop` was called or the desktop
  // went away.
  virtual std::optional<int32_t> wait_for_press() = 0;
  // Any thread: the waiting thread wakes with none.
  virtual void stop() = 0;
};

}  // namespace brelvix::platform
