/*
 * Reads hotkey texts, lists the hotkeys the settings ask for and picks the client that a cycling
 * step lands on. A text is split at its plus signs, each part either adds a modifier bit or sets
 * the key, and the first part that is neither ends the reading with an error. The wanted list
 * carries its texts unread, so a text that doesn't parse shows up only when parse_hotkey_text is
 * called on it.
 */
#include "domain/previews/preview_hotkeys.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

// The text in double quotes with its quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps the bytes of multi-byte UTF-8 characters, negative where char is signed,
        // from passing as control characters. They are copied unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// F1 to F24 (leading zeros allowed), a letter or a digit; none for anything else.
std::optional<uint32_t> key_of(std::string_view lower) {
  if (lower.size() == 1) {
    char c = lower[0];
    // Letters and digits have the ASCII code of their upper-case form as virtual key: "c" gives
    // 0x43 and "5" gives 0x35.
    if (c >= 'a' && c <= 'z') return 0x41 + static_cast<uint32_t>(c - 'a');
    if (c >= '0' && c <= '9') return 0x30 + static_cast<uint32_t>(c - '0');
    return std::nullopt;
  }
  // Reads the first character unchecked, so the caller must not pass an empty text.
  if (lower[0] != 'f') return std::nullopt;
  std::string_view digits = lower.substr(1);
  if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::optional<uint64_t> number = base::parse_unsigned(digits, 24);
  if (!number || *number == 0) return std::nullopt;
  // F1 is 0x70 and the rest follow on: "f5" and "f05" both give 0x74.
  return 0x6F + static_cast<uint32_t>(*number);
}

}  // namespace

std::expected<HotkeyCombination, std::string> parse_hotkey_text(std::string_view text) {
  HotkeyCombination combination;
  bool has_key = false;
  size_t start = 0;
  for (;;) {
    size_t plus = text.find('+', start);
    // For the last part `plus` is npos, which as a length takes the rest of the text.
    std::string_view part = base::trim(text.substr(start, plus == std::string_view::npos ? plus : plus - start));
    std::string lower = base::ascii_lower(part);
    if (lower == "alt") {
      combination.modifiers |= HOTKEY_MOD_ALT;
    } else if (lower == "ctrl" || lower == "control") {
      combination.modifiers |= HOTKEY_MOD_CONTROL;
    } else if (lower == "shift") {
      // An empty part, as in "Ctrl+" or an empty text, goes on to the error below. The plus sign
      // is only a separator and can't be the key itself.
      combination.modifiers |= HOTKEY_MOD_SHIFT;
    } else if (auto key = lower.empty() ? std::nullopt : key_of(lower)) {
      combination.virtual_key = *key;
      has_key = true;
    } else {
      return std::unexpected(fmt::format("Unknown key in {}: {}", quoted(text), part));
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // Reached by modifiers alone, such as "Ctrl+Shift". "Ctrl+Alt+F5" passes with modifiers 0x3 and
  // key 0x74.
  if (!has_key) return std::unexpected(fmt::format("No key in {}", quoted(text)));
  return combination;
}

std::vector<WantedHotkey> wanted_preview_hotkeys(const PreviewSettings& settings) {
  std::vector<WantedHotkey> wanted = {{settings.next_key, {HotkeyTarget::Kind::Next, ""}},
                                      {settings.prev_key, {HotkeyTarget::Kind::Previous, ""}}};
  for (const auto& [client_key, text] : settings.keys) {
    wanted.push_back({text, {HotkeyTarget::Kind::Client, client_key}});
  }
  return wanted;
}

std::optional<uint64_t> cycle_preview_target(const std::vector<CycleClient>& clients,
                                             std::optional<uint64_t> last_active, HotkeyTarget::Kind step) {
  std::vector<uint64_t> named;
  for (const CycleClient& client : clients) {
    if (client.named) named.push_back(client.window);
  }
  if (named.empty()) return std::nullopt;
  // A last active window that has closed or is back at character select isn't in `named` and
  // counts as no last active client.
  auto at = last_active ? std::ranges::find(named, *last_active) : named.end();
  if (at == named.end()) return step == HotkeyTarget::Kind::Previous ? named.back() : named.front();
  size_t p = static_cast<size_t>(at - named.begin());
  size_t n = named.size();
  // Adding n first keeps the unsigned index from going below zero: with three clients, Previous
  // from index 0 gives (0 + 3 - 1) % 3 = 2. A step other than Previous moves forward.
  return step == HotkeyTarget::Kind::Previous ? named[(p + n - 1) % n] : named[(p + 1) % n];
}

}  // namespace brelvix::domain
