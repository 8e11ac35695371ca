/*
 * Walks text one character at a time to find the first invalid byte sequence, and copies valid
 * text unchanged, decoding and re-encoding only what fails that check.
 */
#include "core/pilots/utf8.hpp"

#include "base/unicode.hpp"

namespace brelvix::core {

std::optional<size_t> first_invalid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    size_t length = base::decode_utf8_char(text, i, c);
    if (length == 0) return i;
    i += length;
  }
  return std::nullopt;
}

std::string utf8_lossy(std::string_view text) {
  if (!first_invalid_utf8(text)) return std::string(text);
  return base::encode_utf8(base::decode_utf8(text));
}

}  // namespace brelvix::core
