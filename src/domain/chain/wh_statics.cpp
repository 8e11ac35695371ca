/*
 * Reads the tab-separated statics table into a map by system id and words one system's facts from
 * it. Parsing is forgiving: a row with a readable id is kept even when later fields are missing or
 * don't read. The text function takes a row pointer, where null means the table has no entry,
 * which reads differently from a row with no statics.
 */
#include "domain/chain/wh_statics.hpp"

#include <limits>

#include "base/text.hpp"
#include "domain/chain/bookmark_names.hpp"

namespace brelvix::domain {
namespace {

// Returns at least one piece, even for empty text, so the caller may read fields[0] unchecked.
// Empty pieces are kept, which holds tab-separated columns in their places.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

int32_t class_of(std::string_view field) {
  std::optional<int64_t> value = base::parse_i64(field);
  // The range check comes before the cast, so a number too big for 32 bits becomes 0 instead of a
  // wrong class.
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(*value);
}

std::string static_text(std::string_view code, const StarMap& map) {
  const WhType* type = map.wh_type(code);
  std::string label = type ? inline_class_label(wh_class_label(*type)) : std::string();
  return label.empty() ? std::string(code) : std::string(code) + " " + label;
}

}  // namespace

WhStaticsMap parse_wh_statics(std::string_view text) {
  WhStaticsMap rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    // Drops the carriage return of a CRLF line, which would otherwise stick to the last static
    // code.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields = split(line, '\t');
    std::optional<int64_t> id = base::parse_i64(fields[0]);
    if (!id) continue;
    auto field = [&](size_t index) { return index < fields.size() ? fields[index] : std::string_view(); };
    WhStaticsRow row{std::string(field(1)), class_of(field(2)), std::string(field(3)), {}};
    if (!field(4).empty()) {
      for (std::string_view code : split(field(4), ',')) {
        // Stray commas leave empty pieces: "A,,B" gives two codes.
        if (!code.empty()) row.statics.emplace_back(code);
      }
    }
    rows.insert_or_assign(*id, std::move(row));
  }
  return rows;
}

std::string wh_facts_text(const StarSystem& system, const WhStaticsRow* row, const StarMap& map) {
  std::string text = system_class_label(system);
  if (!row) return text + " · statics aren't in the local list";
  if (!row->effect.empty()) text += " · " + (row->effect == "Wolf-Rayet Star" ? std::string("Wolf-Rayet") : row->effect);
  if (row->statics.empty()) return text + " · no statics";
  text += " · statics ";
  for (size_t i = 0; i < row->statics.size(); ++i) {
    if (i > 0) text += ", ";
    text += static_text(row->statics[i], map);
  }
  return text;
}

}  // namespace brelvix::domain
