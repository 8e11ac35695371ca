// The client previews' preferences: one record stored as one JSON document under the
// settings key "previews". Reading survives anything that may be stored: documents of older
// format versions are migrated, every field that still reads is kept and every other one
// falls back to its default, one by one.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/screen_geometry.hpp"

namespace brelvix::domain {

inline constexpr std::string_view PREVIEW_SETTINGS_KEY = "previews";
inline constexpr int32_t PREVIEW_MIN_WIDTH = 160;
inline constexpr int32_t PREVIEW_MAX_WIDTH = 640;

struct PreviewColour {
  std::string_view name;
  std::string_view hex;
};
inline constexpr std::array<PreviewColour, 5> PREVIEW_COLOURS = {{
    {"lime", "#a6ff00"}, {"cyan", "#00e5ff"}, {"gold", "#ffc400"}, {"magenta", "#ff3df2"}, {"white", "#ffffff"}}};

// The values the settings form offers for its choices.
inline constexpr std::array<std::string_view, 2> PREVIEW_LAYOUTS = {"strip", "free"};
inline constexpr std::array<std::string_view, 2> PREVIEW_STRIP_DIRS = {"down", "right"};
inline constexpr std::array<std::string_view, 3> PREVIEW_ACTIVE_CLIENTS = {"stay", "hide", "last"};
inline constexpr std::array<std::string_view, PREVIEW_COLOURS.size()> PREVIEW_COLOUR_NAMES = [] {
  std::array<std::string_view, PREVIEW_COLOURS.size()> names;
  for (size_t i = 0; i < names.size(); ++i) names[i] = PREVIEW_COLOURS[i].name;
  return names;
}();

// Fields in declaration order, which is also the order of the array form.
struct PreviewSettings {
  int64_t v = 3;
  bool enabled = true;
  std::string layout = "strip";      // "strip" or "free"
  std::string strip_dir = "down";    // "down" or "right"
  std::optional<base::ScreenPoint> strip_pos;
  std::string active_client = "stay";  // "stay", "hide" or "last"
  std::string active_colour = "lime";  // a name of PREVIEW_COLOURS
  int32_t width = 300;
  bool only_with_eve = false;
  bool focus_on_open = true;
  std::string next_key = "Ctrl+Alt+F5";
  std::string prev_key = "Ctrl+Alt+F6";
  std::map<std::string, std::string> keys;             // client key to hotkey text
  std::map<std::string, base::ScreenPoint> pos;        // client key to window corner
  std::vector<std::string> hidden;                     // client keys
  std::vector<std::string> order;                      // pilot names

  friend bool operator==(const PreviewSettings&, const PreviewSettings&) = default;
};

PreviewSettings preview_settings_default();

// Migration, per-field repair and normalising; absent or non-object values give the defaults.
PreviewSettings parse_preview_settings(const std::optional<nlohmann::json>& value);

// The strict reader: an object or an array of at most sixteen values; a missing key takes its
// default, an unknown one is ignored, and any value of the wrong shape fails the whole read.
std::expected<PreviewSettings, std::string> deserialize_preview_settings(const nlohmann::json& value);

// The stored object: the sixteen keys, `strip_pos` null or [x, y].
nlohmann::json serialize_preview_settings(const PreviewSettings& settings);

// Version 3, the width clamped, unknown choices back to their defaults.
PreviewSettings normalize_preview_settings(PreviewSettings settings);

int32_t clamp_preview_width(int64_t width);

// The hex text of `active_colour`, lime's for a name not in the table.
std::string_view preview_active_colour_hex(const PreviewSettings& settings);

}  // namespace brelvix::domain
