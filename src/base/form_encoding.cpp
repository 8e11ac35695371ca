/*
 * All escaping happens in one byte loop, and the public functions differ only in which marks they
 * keep and how they write a blank. Text is handled byte by byte, so a UTF-8 character of two bytes
 * becomes two escapes. Pairs are encoded before "=" and "&" are added, so those marks inside a key
 * or value can't pass for separators.
 */
#include "base/form_encoding.hpp"

namespace brelvix::base {
namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr std::string_view WWW_FORM_KEPT = "*-._";
constexpr std::string_view QUERY_VALUE_KEPT = "-._";

// Plain ranges rather than std::isalnum, whose answer depends on the locale.
bool is_ascii_alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The byte must be unsigned, or the shift could give a negative index: 0xE9 splits into 14 and 9,
// giving "%E9".
void append_escaped(std::string& out, unsigned char c) {
  out += '%';
  out += HEX_DIGITS[c >> 4];
  out += HEX_DIGITS[c & 0x0F];
}

enum class Blank { Escaped, Plus };

// Letters, digits and the bytes of `kept` stay; every other byte is escaped, a blank as "+"
// when asked.
std::string encoded(std::string_view text, std::string_view kept, Blank blank) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (is_ascii_alphanumeric(c) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else if (c == ' ' && blank == Blank::Plus) {
      out += '+';
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

}  // namespace

std::string percent_encode_keeping(std::string_view text, std::string_view kept) {
  return encoded(text, kept, Blank::Escaped);
}

std::string percent_encode(std::string_view text) { return percent_encode_keeping(text, "-._~"); }

// A "+" in the text is itself escaped, so it can't be mistaken for a blank: "a b+c" gives
// "a+b%2Bc".
std::string query_encode(std::string_view text) { return encoded(text, QUERY_VALUE_KEPT, Blank::Plus); }

std::string encode_form_pair(std::string_view key, std::string_view value) {
  return percent_encode(key) + "=" + percent_encode(value);
}

std::string form_urlencode(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    // Works for empty pairs too, since each adds at least its "=": ("", "") then ("a", "1") gives
    // "=&a=1".
    if (!out.empty()) out += '&';
    out += encode_form_pair(key, value);
  }
  return out;
}

std::string www_form_urlencode(const QueryPairs& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    out += encoded(key, WWW_FORM_KEPT, Blank::Plus);
    out += '=';
    out += encoded(value, WWW_FORM_KEPT, Blank::Plus);
  }
  return out;
}

}  // namespace brelvix::base
