/*
 * Cuts pasted scanner text into lines, a line into trimmed tab fields, and turns the distance
 * field into kilometres. A distance is split where its number characters end; the digits lose
 * their blanks and get a point for decimals, then the unit's factor is applied. A line that is no
 * row is dropped, but an unreadable distance leaves the row in place without one.
 */
#include "domain/gank/dscan_reader.hpp"

#include <array>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {

using base::decode_utf8;
using base::encode_utf8;
using base::to_lowercase;
namespace {

constexpr double KM_PER_AU = 149597870.7;

// The blanks clients put between digit groups, as UTF-8.
constexpr std::array<std::string_view, 4> NUMBER_SPACES = {" ", "\u00A0", "\u2009", "\u202F"};

// Byte length of the digit-group blank at the front of `text`, 0 when there is none.
size_t number_space_length(std::string_view text) {
  // The blanks are matched as whole strings because all but the plain space take two or three
  // bytes in UTF-8.
  for (std::string_view space : NUMBER_SPACES) {
    if (text.starts_with(space)) return space.size();
  }
  return 0;
}

// Byte length of the number character at the front of `text`, 0 when there is none.
size_t number_char_length(std::string_view text) {
  // front() needs a text that isn't empty, which the loop in number_part_length ensures.
  char c = text.front();
  if ((c >= '0' && c <= '9') || c == ',' || c == '.') return 1;
  return number_space_length(text);
}

// Bytes in the leading run of number characters, blanks included: 7 for "12 345 km", as the blank
// before the unit belongs to the run, and 0 for "-".
size_t number_part_length(std::string_view text) {
  size_t length = 0;
  while (length < text.size()) {
    size_t step = number_char_length(text.substr(length));
    if (step == 0) break;
    length += step;
  }
  return length;
}

// Decides which of "," and "." separates decimals: the later one when both appear, none when
// one appears several times, and a single one unless exactly three digits follow it.
std::string normalise_separators(std::string digits) {
  // "1.234,5" becomes "1234.5", "1,234,567" becomes "1234567", "2,5" becomes "2.5" and "1,234"
  // becomes "1234".
  size_t comma = digits.rfind(',');
  size_t stop = digits.rfind('.');
  char decimal = 0;
  char thousands = 0;
  if (comma != std::string::npos && stop != std::string::npos) {
    decimal = comma > stop ? ',' : '.';
    thousands = comma > stop ? '.' : ',';
  } else if (comma != std::string::npos || stop != std::string::npos) {
    char separator = comma != std::string::npos ? ',' : '.';
    size_t last = comma != std::string::npos ? comma : stop;
    bool once = digits.find(separator) == last;
    if (once && digits.size() - last - 1 != 3) {
      decimal = separator;
    } else {
      thousands = separator;
    }
  }
  // Thousands separators must go before the decimal one is replaced: with the comma of "1.234,5"
  // already a point, erasing points would take it too.
  if (thousands) std::erase(digits, thousands);
  if (decimal) {
    for (char& c : digits) {
      if (c == decimal) c = '.';
    }
  }
  return digits;
}

// Units come in the client's language, Cyrillic ones included.
std::string lower_unit(std::string_view unit) {
  std::u32string letters = decode_utf8(unit);
  for (char32_t& c : letters) c = to_lowercase(c);
  return encode_utf8(letters);
}

std::optional<double> kilometres_per_unit(std::string_view unit) {
  if (unit == "m" || unit == "м") return 0.001;
  if (unit == "km" || unit == "км") return 1.0;
  if (unit == "au" || unit == "ae" || unit == "ua" || unit == "а.е." || unit == "а. е.") {
    return KM_PER_AU;
  }
  return std::nullopt;
}

// Empty fields are kept, so that each column holds its position. After the last tab the length
// passed to substr is too long, and substr stops at the line's end.
std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(base::trim(line.substr(start, tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

}  // namespace

std::string strip_number_spaces(std::string_view text) {
  std::string stripped;
  while (!text.empty()) {
    size_t space = number_space_length(text);
    if (space == 0) stripped += text.front();
    text.remove_prefix(space == 0 ? 1 : space);
  }
  return stripped;
}

std::optional<double> parse_dscan_distance(std::string_view text) {
  text = base::trim(text);
  size_t number_length = number_part_length(text);
  // An empty text ends here too, both lengths being 0.
  if (number_length == text.size()) return std::nullopt;  // no unit
  std::string digits = normalise_separators(strip_number_spaces(text.substr(0, number_length)));
  auto value = base::parse_f64(digits);
  if (!value) return std::nullopt;
  auto factor = kilometres_per_unit(lower_unit(base::trim(text.substr(number_length))));
  if (!factor) return std::nullopt;
  // "2,5 AU" gives 2.5 and "au", so 2.5 * 149597870.7 = 373994676.75 km.
  return *value * *factor;
}

std::optional<DscanRow> parse_dscan_line(std::string_view line) {
  std::vector<std::string_view> fields = split_fields(line);
  if (fields.size() < 3) return std::nullopt;
  DscanRow row;
  size_t first = 0;
  // Four or more fields mean a type id in front, which must be an integer; `first` then shifts the
  // other columns by one. Fields after the distance are ignored.
  if (fields.size() >= 4) {
    row.type_id = base::parse_i64(fields[0]);
    if (!row.type_id) return std::nullopt;
    first = 1;
  }
  if (fields[first + 1].empty()) return std::nullopt;
  row.name = fields[first];
  row.type_name = fields[first + 1];
  row.distance_km = parse_dscan_distance(fields[first + 2]);
  return row;
}

std::vector<DscanRow> parse_dscan_text(std::string_view text) {
  std::vector<DscanRow> rows;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto row = parse_dscan_line(line)) rows.push_back(std::move(*row));
    // The last line may lack a newline; the whole rest is then consumed, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return rows;
}

}  // namespace brelvix::domain
