// Code points and letter case beyond ASCII, for names typed in any client language. Case uses
// the C library's fixed C.UTF-8 tables, never the user's locale; without them only ASCII has
// case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::base {

inline constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// The UTF-8 character at byte `at`: its length in bytes, 0 when the bytes there are not
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
size_t decode_utf8_char(std::string_view text, size_t at, char32_t& out);

// The code points of UTF-8 text; each byte that is no valid UTF-8 becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view text);

// The text with each byte that is no valid UTF-8 replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

// The runs of the text between characters of the White_Space property; no empty ones.
std::vector<std::string_view> split_words(std::string_view text);

bool is_uppercase_letter(char32_t c);
bool is_lowercase_letter(char32_t c);
char32_t to_lowercase(char32_t c);

char32_t to_uppercase(char32_t c);

// Every letter to its upper case, with the full mappings that grow ("ß" becomes "SS", the
// Latin ligatures their letters); bytes that are not UTF-8 are kept as they are.
std::string utf8_upper(std::string_view text);

// The first character upper-cased with the full mapping ("ß" becomes "SS"), the rest as it is;
// text that doesn't start with a UTF-8 character is kept as it is.
std::string utf8_upper_first(std::string_view text);

// Every letter to its lower case ("İ" becomes "i" and a combining dot above); bytes that are
// not UTF-8 are kept as they are.
std::string utf8_lower(std::string_view text);

}  // namespace brelvix::base
