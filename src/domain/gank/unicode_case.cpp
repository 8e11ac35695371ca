#include "domain/gank/unicode_case.hpp"

#include <locale.h>
#include <wctype.h>

namespace brelvix::domain {
namespace {

constexpr char32_t REPLACEMENT = U'\uFFFD';

// Made once and kept for the process's life; null when the C library lacks C.UTF-8.
locale_t unicode_tables() {
  static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return tables;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at the front; `length` is set to the bytes it took.
char32_t decode_one(std::string_view text, size_t& length) {
  auto lead = static_cast<unsigned char>(text[0]);
  length = 1;
  if (lead < 0x80) return lead;
  size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || lead > 0xF4 || text.size() <= extra) return REPLACEMENT;
  char32_t c = lead & (0x3F >> extra);
  for (size_t i = 1; i <= extra; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!is_continuation(byte)) return REPLACEMENT;
    c = (c << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return REPLACEMENT;
  length = extra + 1;
  return c;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string decoded;
  while (!text.empty()) {
    size_t length = 0;
    decoded += decode_one(text, length);
    text.remove_prefix(length);
  }
  return decoded;
}

std::string encode_utf8(std::u32string_view text) {
  std::string encoded;
  for (char32_t c : text) {
    if (c < 0x80) {
      encoded += static_cast<char>(c);
    } else if (c < 0x800) {
      encoded += static_cast<char>(0xC0 | (c >> 6));
      encoded += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      encoded += static_cast<char>(0xE0 | (c >> 12));
      encoded += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      encoded += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      encoded += static_cast<char>(0xF0 | (c >> 18));
      encoded += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      encoded += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      encoded += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return encoded;
}

bool is_uppercase_letter(char32_t c) {
  if (c < 0x80 || !unicode_tables()) return c >= 'A' && c <= 'Z';
  return iswupper_l(static_cast<wint_t>(c), unicode_tables()) != 0;
}

bool is_lowercase_letter(char32_t c) {
  if (c < 0x80 || !unicode_tables()) return c >= 'a' && c <= 'z';
  return iswlower_l(static_cast<wint_t>(c), unicode_tables()) != 0;
}

char32_t to_lowercase(char32_t c) {
  if (c < 0x80 || !unicode_tables()) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode_tables()));
}

}  // namespace brelvix::domain
