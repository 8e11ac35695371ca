// Letter case beyond ASCII, for game names and units in any client language. Uses the fixed
// C.UTF-8 tables of the C library, never the user's locale; without them only ASCII has case.
#pragma once

#include <string>
#include <string_view>

namespace brelvix::domain {

// The code points of UTF-8 text; each byte that is no valid UTF-8 becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view text);

bool is_uppercase_letter(char32_t c);
bool is_lowercase_letter(char32_t c);
char32_t to_lowercase(char32_t c);

}  // namespace brelvix::domain
