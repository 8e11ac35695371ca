/*
 * Converts the preview settings to and from JSON through one table, FIELDS, that pairs each key
 * with a strict reader and a writer. deserialize_preview_settings stops at the first bad value and
 * returns an error, without checking names or limits. parse_preview_settings is the forgiving way
 * in for stored data: it upgrades old versions, repairs the width, tries the fields one at a time
 * through the strict reader and ends in normalize_preview_settings, which brings names and width
 * into their allowed sets.
 */
#include "domain/previews/preview_settings.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "base/text.hpp"

namespace brelvix::domain {
namespace {

using Json = nlohmann::json;

std::optional<int64_t> strict_i64(const Json& value) {
  // The library counts unsigned numbers as integers too, so they are kept out here and checked
  // against the signed limit below: 9223372036854775808 is refused, not wrapped. Floats such as
  // 3.0 are refused as well.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return static_cast<int64_t>(value.get<uint64_t>());
  return std::nullopt;
}

std::optional<int32_t> strict_i32(const Json& value) {
  // Read wide first, because narrowing straight away would turn 4294967297 into 1.
  auto wide = strict_i64(value);
  if (!wide || *wide < std::numeric_limits<int32_t>::min() || *wide > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*wide);
}

std::optional<base::ScreenPoint> strict_point(const Json& value) {
  // Exactly two whole numbers: [10, 20] reads, [10, 20, 5] and [10, 2.5] don't.
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  auto x = strict_i32(value[0]);
  auto y = strict_i32(value[1]);
  if (!x || !y) return std::nullopt;
  return base::ScreenPoint{*x, *y};
}

Json point_json(base::ScreenPoint p) { return Json::array({p.x, p.y}); }

bool read_bool(const Json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool read_text(const Json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool read_texts(const Json& value, std::vector<std::string>& out) {
  if (!value.is_array()) return false;
  // Collected on the side, so that a bad element halfway through leaves `out` as it was.
  std::vector<std::string> texts;
  for (const Json& element : value) {
    if (!element.is_string()) return false;
    texts.push_back(element.get<std::string>());
  }
  out = std::move(texts);
  return true;
}

// One field: its key, how it reads strictly into the record and how it is written.
struct Field {
  // Plain function pointers, so the readers and writers in the table can't capture anything.
  std::string_view key;
  bool (*read)(const Json&, PreviewSettings&);
  Json (*write)(const PreviewSettings&);
};

// The order of the rows is part of the format, because the array form is read by position: [3,
// true] sets "v" and "enabled". A row inserted in the middle would shift the meaning of arrays
// already written; one added at the end wouldn't.
constexpr Field FIELDS[] = {
    {"v",
     [](const Json& j, PreviewSettings& s) {
       auto v = strict_i64(j);
       if (v) s.v = *v;
       return v.has_value();
     },
     [](const PreviewSettings& s) { return Json(s.v); }},
    {"enabled", [](const Json& j, PreviewSettings& s) { return read_bool(j, s.enabled); },
     [](const PreviewSettings& s) { return Json(s.enabled); }},
    {"layout", [](const Json& j, PreviewSettings& s) { return read_text(j, s.layout); },
     [](const PreviewSettings& s) { return Json(s.layout); }},
    {"strip_dir", [](const Json& j, PreviewSettings& s) { return read_text(j, s.strip_dir); },
     [](const PreviewSettings& s) { return Json(s.strip_dir); }},
    {"strip_pos",
     [](const Json& j, PreviewSettings& s) {
       // Null means no position, and the writer gives null for it. The reader has to accept that,
       // or a record without a strip position couldn't be read back.
       if (j.is_null()) {
         s.strip_pos.reset();
         return true;
       }
       auto p = strict_point(j);
       if (p) s.strip_pos = *p;
       return p.has_value();
     },
     [](const PreviewSettings& s) { return s.strip_pos ? point_json(*s.strip_pos) : Json(nullptr); }},
    {"active_client", [](const Json& j, PreviewSettings& s) { return read_text(j, s.active_client); },
     [](const PreviewSettings& s) { return Json(s.active_client); }},
    {"active_colour", [](const Json& j, PreviewSettings& s) { return read_text(j, s.active_colour); },
     [](const PreviewSettings& s) { return Json(s.active_colour); }},
    {"width",
     [](const Json& j, PreviewSettings& s) {
       auto w = strict_i32(j);
       if (w) s.width = *w;
       return w.has_value();
     },
     [](const PreviewSettings& s) { return Json(s.width); }},
    {"only_with_eve", [](const Json& j, PreviewSettings& s) { return read_bool(j, s.only_with_eve); },
     [](const PreviewSettings& s) { return Json(s.only_with_eve); }},
    {"focus_on_open", [](const Json& j, PreviewSettings& s) { return read_bool(j, s.focus_on_open); },
     [](const PreviewSettings& s) { return Json(s.focus_on_open); }},
    {"next_key", [](const Json& j, PreviewSettings& s) { return read_text(j, s.next_key); },
     [](const PreviewSettings& s) { return Json(s.next_key); }},
    {"prev_key", [](const Json& j, PreviewSettings& s) { return read_text(j, s.prev_key); },
     [](const PreviewSettings& s) { return Json(s.prev_key); }},
    {"keys",
     [](const Json& j, PreviewSettings& s) {
       if (!j.is_object()) return false;
       std::map<std::string, std::string> keys;
       for (const auto& [key, text] : j.items()) {
         // One value that isn't text refuses the whole map, and the settings keep the keys they
         // had.
         if (!text.is_string()) return false;
         keys[key] = text.get<std::string>();
       }
       s.keys = std::move(keys);
       return true;
     },
     [](const PreviewSettings& s) { return Json(s.keys); }},
    {"pos",
     [](const Json& j, PreviewSettings& s) {
       if (!j.is_object()) return false;
       std::map<std::string, base::ScreenPoint> positions;
       for (const auto& [key, value] : j.items()) {
         auto p = strict_point(value);
         // As with the keys, one bad point refuses all the positions.
         if (!p) return false;
         positions[key] = *p;
       }
       s.pos = std::move(positions);
       return true;
     },
     [](const PreviewSettings& s) {
       // Started as an object so that having no positions writes {} and not null, which the reader
       // would refuse.
       Json positions = Json::object();
       for (const auto& [key, p] : s.pos) positions[key] = point_json(p);
       return positions;
     }},
    {"hidden", [](const Json& j, PreviewSettings& s) { return read_texts(j, s.hidden); },
     [](const PreviewSettings& s) { return Json(s.hidden); }},
    {"order", [](const Json& j, PreviewSettings& s) { return read_texts(j, s.order); },
     [](const PreviewSettings& s) { return Json(s.order); }},
};

bool is_field(std::string_view key) {
  return std::ranges::any_of(FIELDS, [&](const Field& f) { return f.key == key; });
}

// A stored width of any JSON kind as the integer the strict reader then judges.
int64_t repaired_width(const Json& width) {
  constexpr int64_t FALLBACK = 300;
  if (width.is_number_unsigned()) {
    // Capped before the cast, so a huge unsigned width can't turn negative.
    return static_cast<int64_t>(std::min<uint64_t>(width.get<uint64_t>(), std::numeric_limits<int64_t>::max()));
  }
  if (width.is_number_integer()) return width.get<int64_t>();
  if (width.is_number_float()) {
    // Fractions are cut towards zero, so 250.9 becomes 250.
    double truncated = std::trunc(width.get<double>());
    // Tested before the range checks: every comparison with not a number is false, and the cast at
    // the end would be undefined.
    if (std::isnan(truncated)) return 0;
    // As a double this literal is 2^63, the first value too large for int64_t, which is why
    // equality has to be caught too.
    if (truncated >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (truncated <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(truncated);
  }
  // A number typed as text is accepted, with spaces around it trimmed: " 250 " gives 250. Text
  // that doesn't parse gives the fallback, and so do null, booleans, arrays and objects.
  if (width.is_string()) return base::parse_i64(base::trim(width.get_ref<const std::string&>())).value_or(FALLBACK);
  return FALLBACK;
}

bool is_one_of(std::string_view value, std::span<const std::string_view> choices) {
  return std::ranges::find(choices, value) != choices.end();
}

}  // namespace

PreviewSettings preview_settings_default() { return PreviewSettings{}; }

Json serialize_preview_settings(const PreviewSettings& settings) {
  Json object = Json::object();
  // Every field is written, defaults included, so the result is a complete record.
  for (const Field& field : FIELDS) object[std::string(field.key)] = field.write(settings);
  return object;
}

std::expected<PreviewSettings, std::string> deserialize_preview_settings(const Json& value) {
  // Starting from the defaults means that an absent key keeps its default and isn't an error.
  PreviewSettings settings;
  if (value.is_object()) {
    // Goes through the table and not the object, so unknown keys are ignored and the first bad
    // field in table order is the one reported.
    for (const Field& field : FIELDS) {
      auto found = value.find(field.key);
      if (found != value.end() && !field.read(*found, settings)) {
        return std::unexpected("previews: bad value for " + std::string(field.key));
      }
    }
    return settings;
  }
  if (value.is_array()) {
    // Keeps the index below inside the table. A shorter array is fine, with the remaining fields
    // at their defaults.
    if (value.size() > std::size(FIELDS)) return std::unexpected(std::string("previews: too many values"));
    for (size_t i = 0; i < value.size(); ++i) {
      if (!FIELDS[i].read(value[i], settings)) {
        return std::unexpected("previews: bad value for " + std::string(FIELDS[i].key));
      }
    }
    return settings;
  }
  return std::unexpected(std::string("previews: not an object"));
}

PreviewSettings parse_preview_settings(const std::optional<Json>& value) {
  // Stricter than the reader above in one respect: the array form isn't accepted here and gives
  // the defaults.
  if (!value || !value->is_object()) return preview_settings_default();
  Json stored = *value;
  int64_t version = 1;
  // A missing or unreadable version counts as 1, so such a record goes through both upgrades
  // below.
  if (auto found = stored.find("v"); found != stored.end()) version = strict_i64(*found).value_or(1);
  // The upgrades overwrite what was stored. Version 1 gets both this one and "stay" for the active
  // client, version 2 only the latter, and version 3 keeps its own values.
  if (version <= 1) stored["only_with_eve"] = false;
  stored.erase("hide_active");
  if (version <= 2) stored["active_client"] = "stay";
  // Only makes the value a whole number. 4000 passes the strict reader and is clamped during
  // normalisation, while 5000000000 doesn't fit 32 bits, is refused in the loop below and leaves
  // the default width.
  if (auto found = stored.find("width"); found != stored.end()) *found = repaired_width(*found);

  // Each field is tried on its own against the defaults, so one bad field costs only itself.
  Json accumulated = serialize_preview_settings(preview_settings_default());
  for (const auto& [key, field_value] : stored.items()) {
    if (!is_field(key)) continue;
    // Tried on a copy. `accumulated` holds only values that have already been read successfully,
    // so a failure can only come from the field just set, and dropping the copy undoes it.
    Json trial = accumulated;
    trial[key] = field_value;
    if (deserialize_preview_settings(trial)) accumulated = std::move(trial);
  }
  // Normalising comes last because the strict reader accepts any text as a layout or colour name.
  return normalize_preview_settings(deserialize_preview_settings(accumulated).value_or(preview_settings_default()));
}

PreviewSettings normalize_preview_settings(PreviewSettings settings) {
  // Stamped with the current version, so that once these settings are stored, the next reading
  // doesn't upgrade them again and overwrite the player's choices.
  settings.v = 3;
  settings.width = clamp_preview_width(settings.width);
  // Names are compared exactly, so a different letter case counts as unknown and falls back too.
  if (!is_one_of(settings.layout, PREVIEW_LAYOUTS)) settings.layout = "strip";
  if (!is_one_of(settings.strip_dir, PREVIEW_STRIP_DIRS)) settings.strip_dir = "down";
  if (!is_one_of(settings.active_client, PREVIEW_ACTIVE_CLIENTS)) settings.active_client = "stay";
  if (!is_one_of(settings.active_colour, PREVIEW_COLOUR_NAMES)) settings.active_colour = "lime";
  return settings;
}

int32_t clamp_preview_width(int64_t width) {
  // Takes 64 bits and narrows only after clamping, so a caller can pass a wide value without it
  // wrapping first.
  return static_cast<int32_t>(std::clamp<int64_t>(width, PREVIEW_MIN_WIDTH, PREVIEW_MAX_WIDTH));
}

std::string_view preview_active_colour_hex(const PreviewSettings& settings) {
  for (const PreviewColour& colour : PREVIEW_COLOURS) {
    if (colour.name == settings.active_colour) return colour.hex;
  }
  // Covers settings that haven't been normalised and may hold an unknown colour name.
  return PREVIEW_COLOURS[0].hex;
}

}  // namespace brelvix::domain
