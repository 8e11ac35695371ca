/*
 * Encodes byte by byte, so a character of several UTF-8 bytes becomes several escapes.
 */
#include "app/server/url_encode.hpp"

namespace brelvix::app {

std::string percent_encode(std::string_view text) {
  constexpr std::string_view HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // `char` may be signed: without the cast 0xE9 would be negative and index outside HEX; with it
    // the result is "%E9".
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                 byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 0xF];
    }
  }
  return out;
}

}  // namespace brelvix::app
