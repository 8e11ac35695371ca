/*
 * Reads signatures from pasted probe scanner text and merges them with the stored ones. Parsing
 * splits the text into lines and tab-separated fields, skips what is not a signature, and keeps
 * one row per id. Merging fills gaps in the pasted rows from stored data and lists the stored rows
 * that the paste lacks. Wormhole groups are brought to one name while parsing, and the search for
 * new wormholes depends on that.
 */
#include "domain/chain/probe_scanner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {
namespace {

// The scanner's group names in the English, German, French and Russian clients.
constexpr std::array<std::string_view, 4> COSMIC_ANOMALY_NAMES = {"Cosmic Anomaly", "Kosmische Anomalie",
                                                                  "Anomalie cosmique", "Космическая аномалия"};
constexpr std::array<std::string_view, 4> WORMHOLE_NAMES = {"Wormhole", "Wurmloch", "Trou de ver", "Червоточина"};

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Both sides are lowered as UTF-8, so the Cyrillic names match in any case too.
bool lower_equals_any(std::string_view text, std::span<const std::string_view> names) {
  std::string lower = base::utf8_lower(text);
  return std::ranges::any_of(names, [&](std::string_view name) { return base::utf8_lower(name) == lower; });
}

// Empty parts are kept, so an empty column does not shift the ones after it. Empty text gives one
// empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// "55,3%" reads as 55.3; a space before the "%" or an empty field as 0. A number SQLite can't
// store (infinite or not a number) is 0 as well.
double read_signal(std::string_view field) {
  while (field.ends_with('%')) field.remove_suffix(1);
  std::string number(field);
  std::ranges::replace(number, ',', '.');
  std::optional<double> value = base::parse_f64(number);
  return value && std::isfinite(*value) ? *value : 0;
}

std::optional<Signature> read_line(std::string_view line) {
  // Lines are split at the newline alone, so pastes with Windows line ends leave a carriage return
  // here.
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields = split(line, '\t');
  // Id, kind, group and name must be there, though group and name may be empty. The signal column
  // is optional.
  if (fields.size() < 4) return std::nullopt;
  for (std::string_view& field : fields) field = base::trim(field);
  if (!is_signature_id(fields[0])) return std::nullopt;
  if (lower_equals_any(fields[1], COSMIC_ANOMALY_NAMES)) return std::nullopt;
  Signature row;
  row.sig_id = std::string(fields[0]);
  // A wormhole in any of the four languages gets the same group; other groups stay as the client
  // wrote them.
  row.grp = lower_equals_any(fields[2], WORMHOLE_NAMES) ? std::string(WORMHOLE_GROUP) : std::string(fields[2]);
  row.name = std::string(fields[3]);
  if (fields.size() > 4) row.signal = read_signal(fields[4]);
  return row;
}

}  // namespace

bool is_signature_id(std::string_view text) {
  return text.size() == 7 && is_upper(text[0]) && is_upper(text[1]) && is_upper(text[2]) && text[3] == '-' &&
         is_digit(text[4]) && is_digit(text[5]) && is_digit(text[6]);
}

std::vector<Signature> parse_probe_scanner_paste(std::string_view text) {
  std::vector<Signature> rows;
  std::unordered_map<std::string, size_t> at;
  for (std::string_view line : split(text, '\n')) {
    auto row = read_line(line);
    if (!row) continue;
    // Maps an id to its place in the rows. A repeated id overwrites the earlier row there, so the
    // last line wins but keeps the first one's position.
    auto [found, fresh] = at.try_emplace(row->sig_id, rows.size());
    if (fresh) {
      rows.push_back(std::move(*row));
    } else {
      rows[found->second] = std::move(*row);
    }
  }
  return rows;
}

// The pasted rows decide what is present, and the stored ones supply what a paste lacks. Stored
// rows not in the paste are returned apart, unchanged and in stored order.
PasteMerge merge_pasted_signatures(std::span<const Signature> stored, std::span<const Signature> pasted) {
  std::unordered_map<std::string_view, const Signature*> known;
  // If an id is stored twice, the first row is the one used.
  for (const Signature& row : stored) known.emplace(row.sig_id, &row);
  PasteMerge merge;
  std::unordered_set<std::string_view> pasted_ids;
  for (const Signature& row : pasted) {
    pasted_ids.insert(row.sig_id);
    auto found = known.find(row.sig_id);
    if (found == known.end()) {
      merge.rows.push_back(row);
      continue;
    }
    const Signature& old = *found->second;
    Signature merged = row;
    // A weaker scan shows fewer details, so empty fields must not wipe out a group or name already
    // known.
    if (merged.grp.empty()) merged.grp = old.grp;
    if (merged.name.empty()) merged.name = old.name;
    // fmax lets a number win over a NaN.
    merged.signal = std::fmax(row.signal, old.signal);
    // Code and note come from the stored row, as parsing a paste does not set them.
    merged.code = old.code;
    merged.note = old.note;
    // Being in the paste proves the signature is there, so an earlier missing mark is cleared.
    merged.missing = false;
    merge.rows.push_back(std::move(merged));
  }
  std::ranges::stable_sort(merge.rows, {}, &Signature::sig_id);
  for (const Signature& row : stored) {
    if (!pasted_ids.contains(row.sig_id)) merge.vanished.push_back(row);
  }
  return merge;
}

std::vector<std::string> new_wormhole_ids(std::span<const Signature> stored, std::span<const Signature> rows) {
  std::unordered_map<std::string_view, std::string_view> stored_group;
  for (const Signature& row : stored) stored_group.emplace(row.sig_id, row.grp);
  std::vector<std::string> ids;
  for (const Signature& row : rows) {
    if (row.grp != WORMHOLE_GROUP) continue;
    auto found = stored_group.find(row.sig_id);
    // A stored signature counts as new when its group was something else or empty and the scan now
    // shows a wormhole.
    if (found == stored_group.end() || found->second != WORMHOLE_GROUP) ids.push_back(row.sig_id);
  }
  return ids;
}

// Accepts a bare code or one after the word "wormhole", in any ASCII case: " k162 " and "Wormhole
// K162" both give "K162". The result is one letter and three digits, or nothing.
std::optional<std::string> normalise_wh_code(std::string_view text) {
  std::string code(base::trim(text));
  if (code.empty()) return std::nullopt;
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // Eight is the length of "WORMHOLE". The word alone leaves an empty code, which the length check
  // below rejects.
  if (code.size() >= 8) {
    if (!code.starts_with("WORMHOLE")) return std::nullopt;
    code = std::string(base::trim(std::string_view(code).substr(8)));
  }
  if (code.size() != 4 || !is_upper(code[0]) || !is_digit(code[1]) || !is_digit(code[2]) || !is_digit(code[3])) {
    return std::nullopt;
  }
  return code;
}

}  // namespace brelvix::domain
