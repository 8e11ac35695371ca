/*
 * Trims, compares, parses, cuts and checks text. The trimming and prefix functions return views
 * into the caller's text, which must outlive them. trim, is_valid_utf8 and utf8_prefix walk with
 * decode_utf8_char and differ in what they do with its 0 for invalid bytes: trim stops there,
 * is_valid_utf8 refuses the text and utf8_prefix steps over one byte. parse_finite_f64 filters the
 * result of parse_f64.
 */
#include "base/text.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/unicode.hpp"

namespace brelvix::base {
namespace {


bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Length of the white-space character ending at `end` (exclusive), 0 when there is none.
size_t space_before(std::string_view text, size_t end) {
  // Tries each start from the nearest back, and accepts only a character that ends exactly at
  // `end`. For U+3000, bytes E3 80 80, lengths 1 and 2 start on continuation bytes and decode to
  // 0, and length 3 matches.
  for (size_t len = 1; len <= 3 && len <= end; ++len) {
    char32_t cp;
    if (decode_utf8_char(text, end - len, cp) == len) return is_white_space(cp) ? len : 0;
  }
  return 0;
}

}  // namespace

std::string_view trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    char32_t cp;
    size_t len = decode_utf8_char(text, begin, cp);
    if (len == 0 || !is_white_space(cp)) break;
    begin += len;
  }
  size_t end = text.size();
  // Text that is all white space already has `begin` at its end, so this loop does not run and the
  // result is empty.
  while (end > begin) {
    size_t len = space_before(text, end);
    if (len == 0) break;
    end -= len;
  }
  return text.substr(begin, end - begin);
}

std::string_view trim_ascii(std::string_view text) {
  while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
  return text;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  // ASCII folding keeps the length, so different sizes can't match. The loop also relies on this
  // when it indexes `b` by the size of `a`.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only A to Z are folded; the bytes of characters beyond ASCII must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<int64_t> parse_i64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, since unsigned arithmetic would wrap silently. At
    // 1844674407370955161 a further digit 5 still fits and gives the largest uint64_t, while 6 is
    // refused.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  constexpr uint64_t max_positive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (negative) {
    if (magnitude > max_positive + 1) return std::nullopt;
    // The negative range reaches one further than the positive. The magnitude 9223372036854775808
    // does not fit int64_t, so the minimum is returned by name instead of by negating a cast.
    return magnitude == max_positive + 1 ? std::numeric_limits<int64_t>::min()
                                         : -static_cast<int64_t>(magnitude);
  }
  if (magnitude > max_positive) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

std::optional<uint64_t> parse_unsigned(std::string_view text, uint64_t max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<double> parse_f64(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  // The sign is taken by hand because from_chars does not accept a leading "+".
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  std::string lowered = ascii_lower(body);
  if (lowered == "inf" || lowered == "infinity") {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (lowered == "nan") return std::numeric_limits<double>::quiet_NaN();
  // from_chars accepts exactly the digits-point-exponent shape; a sign was taken above.
  if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // from_chars stops at the first character that does not fit, so "1.5x" ends before the "x" and
  // is refused. It reports the end of an out-of-range number as well, so trailing text is refused
  // there too.
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Overflow reads as infinity and underflow as zero, as strtod would give.
    size_t e = lowered.find('e');
    bool tiny = e != std::string::npos && e + 1 < lowered.size() && lowered[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  // The sign goes on last, so "-0" gives negative zero.
  return negative ? -value : value;
}

std::optional<double> parse_finite_f64(std::string_view text) {
  auto value = parse_f64(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool is_valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    size_t len = decode_utf8_char(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string_view utf8_prefix(std::string_view text, size_t max_chars) {
  size_t i = 0;
  for (size_t n = 0; n < max_chars && i < text.size(); ++n) {
    char32_t cp;
    size_t len = decode_utf8_char(text, i, cp);
    // An invalid byte counts as one character, which keeps the loop moving.
    i += len == 0 ? 1 : len;
  }
  return text.substr(0, i);
}

std::string_view utf8_prefix_bytes(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // A continuation byte (10xxxxxx) just past the cut means the cut lies inside a character, so
  // `end` backs up to that character's first byte. "é" takes two bytes, so a limit of 1 gives an
  // empty prefix. Reading text[end] is in range because the text is longer than the limit here.
  size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool has_control_character(std::string_view text, std::string_view allowed) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // `allowed` exempts C0 characters and DEL; a C1 character is reported whatever it holds.
    bool c0 = (byte < 0x20 || byte == 0x7F) && allowed.find(text[i]) == std::string_view::npos;
    // U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F.
    bool c1 = byte == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
    if (c0 || c1) return true;
  }
  return false;
}

}  // namespace brelvix::base
