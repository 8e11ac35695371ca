/*
 * Converts between UTF-8 and code points and answers questions of case and white space.
 * decode_utf8_char is the strict reader under the loops over UTF-8 here, which take its 0 as one
 * bad byte: decode_utf8 replaces it, map_utf8 copies it and split_words makes it part of a word.
 * The single-character case functions share one locale handle and fall back to ASCII when it is
 * null. utf8_lower and utf8_upper give map_utf8 a mapper that handles the longer mappings first.
 */
#include "base/unicode.hpp"

#include <locale.h>
#include <wctype.h>

namespace brelvix::base {
namespace {

// Made once and kept for the process's life; null when the C library lacks C.UTF-8.
locale_t unicode_tables() {
  // C++ initialises a function-local static once even when several threads arrive together, so no
  // lock is needed.
  static const locale_t tables = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return tables;
}

// The lead byte carries the length and the top bits, and each continuation byte six more: U+00E9
// becomes 0xC0 | 0x03 and 0x80 | 0x29, the bytes C3 A9. `c` is encoded as given, with no range
// check.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The unconditional full upper-case mappings of Latin letters that are longer than one
// character; every other letter has a single-character upper case.
std::string_view long_uppercase(char32_t c) {
  switch (c) {
    case U'\u00DF': return "SS";
    case U'\u0149': return "\u02BCN";
    case U'\uFB00': return "FF";
    case U'\uFB01': return "FI";
    case U'\uFB02': return "FL";
    case U'\uFB03': return "FFI";
    case U'\uFB04': return "FFL";
    case U'\uFB05':
    case U'\uFB06': return "ST";
    default: return {};
  }
}

// Each UTF-8 character through `map`; bytes that are not UTF-8 are copied as they are.
template <class Map>
std::string map_utf8(std::string_view text, Map map) {
  std::string mapped;
  mapped.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    size_t length = decode_utf8_char(text, i, c);
    if (length == 0) {
      // Moves on by a single byte, so a valid character right after a bad byte is still found and
      // mapped.
      mapped += text[i++];
      continue;
    }
    map(mapped, c);
    i += length;
  }
  return mapped;
}

}  // namespace

// `at` must lie inside the text, because the lead byte is read without a check. `out` is written
// only on success, so callers must test the length before using it.
size_t decode_utf8_char(std::string_view text, size_t at, char32_t& out) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  // The high bits of the lead byte give the length. A continuation byte or a lead of 0xF8 and up
  // gives 0, and a character cut off by the end of the text is refused below.
  size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // Keeps the lead byte's own bits: the mask is 0x1F for two bytes, 0x0F for three and 0x07 for
  // four.
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  // Indexed by length: the smallest value that needs that many bytes. C0 80 decodes to 0, which is
  // below 0x80, so it is refused as overlong.
  constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  out = c;
  return length;
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string decoded;
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    size_t length = decode_utf8_char(text, i, c);
    decoded += length ? c : REPLACEMENT_CHARACTER;
    i += length ? length : 1;
  }
  return decoded;
}

std::string encode_utf8(std::u32string_view text) {
  std::string encoded;
  for (char32_t c : text) append_utf8(encoded, c);
  return encoded;
}

std::string lossy_utf8(std::string_view bytes) { return encode_utf8(decode_utf8(bytes)); }

// space_before in text.cpp looks back at most three bytes, which is enough while no code point
// listed here needs four.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  // npos means that no word is open. The words returned are views into `text`, which must outlive
  // them.
  size_t word_start = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    size_t length = decode_utf8_char(text, i, c);
    bool blank = length != 0 && is_white_space(c);
    if (blank && word_start != std::string_view::npos) {
      words.push_back(text.substr(word_start, i - word_start));
      word_start = std::string_view::npos;
    } else if (!blank && word_start == std::string_view::npos) {
      word_start = i;
    }
    i += length ? length : 1;
  }
  // Text that does not end in white space leaves its last word open: in "a b" the blank closes
  // "a", and "b" is added here.
  if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
  return words;
}

bool is_uppercase_letter(char32_t c) {
  // ASCII is answered without the tables, and the null test must come before iswupper_l, which
  // needs a valid locale. The other case functions keep the same order.
  if (c < 0x80 || !unicode_tables()) return c >= 'A' && c <= 'Z';
  return iswupper_l(static_cast<wint_t>(c), unicode_tables()) != 0;
}

bool is_lowercase_letter(char32_t c) {
  if (c < 0x80 || !unicode_tables()) return c >= 'a' && c <= 'z';
  return iswlower_l(static_cast<wint_t>(c), unicode_tables()) != 0;
}

char32_t to_lowercase(char32_t c) {
  // Without the tables, a character beyond ASCII fails the range test and comes back unchanged.
  if (c < 0x80 || !unicode_tables()) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode_tables()));
}

char32_t to_uppercase(char32_t c) {
  if (c < 0x80 || !unicode_tables()) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicode_tables()));
}

std::string utf8_lower(std::string_view text) {
  return map_utf8(text, [](std::string& out, char32_t c) {
    if (c == U'\u0130') {
      // The one full mapping that is longer than its character: "i" and a combining dot.
      out += "i\xCC\x87";
    } else {
      append_utf8(out, to_lowercase(c));
    }
  });
}

std::string utf8_upper(std::string_view text) {
  return map_utf8(text, [](std::string& out, char32_t c) {
    // Asked first because towupper_l returns one character for one character and can't expand "ß".
    std::string_view grown = long_uppercase(c);
    if (grown.empty()) {
      append_utf8(out, to_uppercase(c));
    } else {
      out += grown;
    }
  });
}

std::string utf8_upper_first(std::string_view text) {
  char32_t first = 0;
  // Empty text is handled here because decode_utf8_char would read a byte that isn't there.
  size_t length = text.empty() ? 0 : decode_utf8_char(text, 0, first);
  if (length == 0) return std::string(text);
  return utf8_upper(text.substr(0, length)) + std::string(text.substr(length));
}

}  // namespace brelvix::base
