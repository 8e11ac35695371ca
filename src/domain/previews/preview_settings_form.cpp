/*
 * Turns the pairs of a posted form into a changed copy of the preview settings. Hotkey texts are
 * gathered and checked before anything is written, so a refused post gives the message and no
 * half-changed record. Choices are copied as sent, so the result still needs
 * normalize_preview_settings, which puts unknown ones back to their defaults.
 */
#include "domain/previews/preview_settings_form.hpp"

#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/text.hpp"
#include "domain/previews/preview_hotkeys.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view CLIENT_KEY_PREFIX = "key:";

// The trimmed value of the first pair of that name.
std::optional<std::string> first_value(const base::QueryPairs& pairs, std::string_view name) {
  for (const auto& [key, value] : pairs) {
    if (key == name) return std::string(base::trim(value));
  }
  return std::nullopt;
}

// The page's number input takes 160 to 640: a width outside them is no width it sends.
std::optional<int32_t> read_width(const base::QueryPairs& pairs) {
  std::optional<std::string> text = first_value(pairs, "width");
  if (!text || text->empty()) return std::nullopt;
  std::optional<int64_t> width = base::parse_i64(*text);
  // Compared at 64 bits before narrowing, so a huge number cannot wrap into the range: 640 is
  // taken, 641 is not.
  if (!width || *width < PREVIEW_MIN_WIDTH || *width > PREVIEW_MAX_WIDTH) return std::nullopt;
  return static_cast<int32_t>(*width);
}

}  // namespace

std::expected<PreviewSettings, std::string> apply_preview_settings_form(PreviewSettings settings,
                                                                        const base::QueryPairs& pairs) {
  // A key the form doesn't send stays as it is; an emptied one means no key.
  std::string next_key = first_value(pairs, "next_key").value_or(settings.next_key);
  std::string prev_key = first_value(pairs, "prev_key").value_or(settings.prev_key);
  std::map<std::string, std::string> client_keys;  // an empty text removes the client's key
  for (const auto& [name, value] : pairs) {
    // What follows the prefix is the client key: "key:abc" sets abc. A name posted twice keeps its
    // last value here, whereas first_value takes the first.
    if (name.starts_with(CLIENT_KEY_PREFIX)) client_keys[name.substr(CLIENT_KEY_PREFIX.size())] = base::trim(value);
  }

  std::vector<std::string> unreadable;
  // Collects each failing text instead of stopping, so the message names them all. A next or
  // previous key carried over from the record is checked too.
  auto check = [&](const std::string& text) {
    if (!text.empty() && !parse_hotkey_text(text)) unreadable.push_back(text);
  };
  check(next_key);
  check(prev_key);
  for (const auto& [client, text] : client_keys) check(text);
  if (!unreadable.empty()) {
    return std::unexpected(
        fmt::format("Not a key combination: {} (try Ctrl+Alt+F5 or Ctrl+Shift+1).", fmt::join(unreadable, ", ")));
  }

  for (auto& [client, text] : client_keys) {
    if (text.empty()) {
      settings.keys.erase(client);
    } else {
      settings.keys[client] = std::move(text);
    }
  }
  settings.next_key = std::move(next_key);
  settings.prev_key = std::move(prev_key);
  if (std::optional<int32_t> width = read_width(pairs)) settings.width = *width;
  // Browsers leave an unticked box out of the post, and an absent value compares unequal to "on",
  // so a missing box is stored as false, not kept.
  settings.enabled = first_value(pairs, "enabled") == "on";
  settings.only_with_eve = first_value(pairs, "only_with_eve") == "on";
  settings.focus_on_open = first_value(pairs, "focus_on_open") == "on";
  for (auto [name, field] : {std::pair{"layout", &settings.layout}, std::pair{"strip_dir", &settings.strip_dir},
                             std::pair{"active_client", &settings.active_client},
                             std::pair{"active_colour", &settings.active_colour}}) {
    if (std::optional<std::string> value = first_value(pairs, name)) *field = std::move(*value);
  }
  return settings;
}

}  // namespace brelvix::domain
