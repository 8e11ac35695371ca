/*
 * Reads the scout list from JSON, picks the connections nearest to a system and renders them as
 * HTML table rows. The parsed signatures are the only copy of the data: the nearest list holds
 * pointers into them, and the row renderer follows those pointers. The signatures must therefore
 * stay alive and in place until the rows are made. Text from the list is stored raw and escaped
 * only while rendering.
 */
#include "domain/chain/scout_signatures.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> SHIP_WORDS = {{
    {"small", "frigates, destroyers"},
    {"medium", "battlecruisers"},
    {"large", "battleships"},
    {"xlarge", "freighters"},
    {"capital", "capitals"},
}};

// Text that json_text doesn't find becomes an empty string, so an entry lacking a region, say, is
// still listed.
std::string text_member(const nlohmann::json& entry, std::string_view name) {
  const std::string* text = json_text(entry, name);
  return text ? *text : std::string();
}

bool is_kspace_class(std::string_view cls) { return cls == "hs" || cls == "ls" || cls == "ns"; }

std::string_view class_colour(std::string_view cls) {
  if (cls == "hs") return "good";
  if (cls == "ls") return "warnc";
  // Null-sec and every unknown class word end up here.
  return "bad";
}

// Changes only a to z, so the bytes of non-ASCII characters stay as they are and the locale plays
// no part.
std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

std::vector<ScoutSignature> parse_scout_signatures(const nlohmann::json& answer) {
  std::vector<ScoutSignature> signatures;
  if (!answer.is_array()) return signatures;
  for (const nlohmann::json& entry : answer) {
    const std::string* type = json_text(entry, "signature_type");
    if (!type || *type != "wormhole") continue;
    // The one member besides the type that an entry can't do without, since the jump counts are
    // looked up by it.
    std::optional<int64_t> in_system = json_integer(entry, "in_system_id");
    if (!in_system) continue;
    // Filled by position, so the order must follow the fields of ScoutSignature; two swapped texts
    // would still compile.
    signatures.push_back({*in_system, text_member(entry, "out_system_name"), text_member(entry, "out_signature"),
                          text_member(entry, "in_system_name"), text_member(entry, "in_region_name"),
                          text_member(entry, "in_system_class"), text_member(entry, "in_signature"),
                          text_member(entry, "max_ship_size"), json_i64(entry, "remaining_hours"),
                          text_member(entry, "wh_type")});
  }
  return signatures;
}

std::vector<ScoutNearest> nearest_scout_connections(std::span<const ScoutSignature> signatures,
                                                    const std::unordered_map<int64_t, int32_t>& jumps, size_t limit) {
  std::vector<ScoutNearest> nearest;
  for (const ScoutSignature& signature : signatures) {
    auto found = jumps.find(signature.in_system_id);
    // A system without an entry in the jump map is dropped, not treated as 0 jumps away.
    if (!is_kspace_class(signature.in_system_class) || found == jumps.end()) continue;
    nearest.push_back({&signature, found->second});
  }
  // With 3 jumps and 5 h, 3 jumps and 12 h, and 1 jump and 2 h, the order is the 1-jump hole, then
  // the 12 h one, then the 5 h one. The cut to `limit` has to follow the sort to keep the nearest.
  std::ranges::stable_sort(nearest, [](const ScoutNearest& x, const ScoutNearest& y) {
    if (x.jumps != y.jumps) return x.jumps < y.jumps;
    return x.signature->remaining_hours > y.signature->remaining_hours;
  });
  if (nearest.size() > limit) nearest.resize(limit);
  return nearest;
}

// For an unknown word the result is a view of the argument itself, so it lasts only as long as the
// caller's text.
std::string_view scout_ship_words(std::string_view max_ship_size) {
  for (auto [size, words] : SHIP_WORDS) {
    if (size == max_ship_size) return words;
  }
  return max_ship_size;
}

std::string render_scout_row(const ScoutNearest& nearest) {
  using base::escape_html;
  // The pointer must not be null; entries from nearest_scout_connections always have it set.
  const ScoutSignature& s = *nearest.signature;
  // The arguments follow the placeholders by position. The colour goes in unescaped because
  // class_colour returns one of three fixed words.
  return fmt::format(
      "<tr><td><b>{}</b></td><td>{} <span class=\"muted small\">{}</span> <span class=\"{} small\">{}</span></td>"
      "<td class=\"num\">{}</td><td><code>{}</code> → <code>{}</code></td><td>{}</td><td class=\"num\">{} h</td></tr>",
      escape_html(s.out_system_name), escape_html(s.in_system_name), escape_html(s.in_region_name),
      class_colour(s.in_system_class), escape_html(ascii_upper(s.in_system_class)), nearest.jumps,
      escape_html(s.in_signature), escape_html(s.out_signature), escape_html(scout_ship_words(s.max_ship_size)),
      s.remaining_hours);
}

std::string render_scout_rows(std::span<const ScoutNearest> nearest) {
  std::string rows;
  for (const ScoutNearest& entry : nearest) rows += render_scout_row(entry);
  return rows;
}

}  // namespace brelvix::domain
